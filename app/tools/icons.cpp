// Writes the program's icon in the sizes of the desktop's icon theme:
//   kestravo_icons <folder>   gives <folder>/<n>x<n>/apps/kestravo.png for every size.
#include "app/core/common/qt/window_icon.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kestravo_icons <folder>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QDir root(QString::fromLocal8Bit(argv[1]));
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QString("%1x%1/apps").arg(size);
        if (!root.mkpath(folder) ||
            !kestravo::ui::KestravoIconImage(size).save(root.filePath(folder + "/kestravo.png"))) {
            std::fprintf(stderr, "kestravo_icons: cannot write the %d pixel icon\n", size);
            return 1;
        }
    }
    return 0;
}
