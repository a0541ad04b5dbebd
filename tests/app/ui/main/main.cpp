// The UI tests run on Qt's offscreen platform, so they need no display.
#include "app/ui/main/qt/application.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    kestravo::ui::SetUpApplication(application);
    return RUN_ALL_TESTS();
}
