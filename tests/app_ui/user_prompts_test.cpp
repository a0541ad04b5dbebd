// The Qt message boxes and file dialogs: caption, answers, and DOS paths in and out.
#include "qt_user_prompts.h"
#include "test_fixtures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace kestravo::ui::testing {
namespace {

using kestravo::testing::TempHome;

// Runs `act` on the modal window as soon as it is open.
void WhenModalOpens(std::function<void(QWidget*)> act) {
    QTimer::singleShot(0, [act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            WhenModalOpens(act);
            return;
        }
        act(modal);
    });
}

TEST(QtUserPrompts, QuestionsCarryTheCaptionAndGiveTheButtonPressed) {
    const struct {
        QMessageBox::StandardButton pressed;
        Answer answer;
    } cases[] = {{QMessageBox::Yes, Answer::Yes},
                 {QMessageBox::No, Answer::No},
                 {QMessageBox::Cancel, Answer::Cancel}};
    QtUserPrompts prompts;
    for (const auto& c : cases) {
        QString caption, text;
        WhenModalOpens([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle();
            text = box->text();
            box->button(c.pressed)->click();
        });
        EXPECT_EQ(prompts.AskYesNoCancel("Current Bank has changed ! Do you want to save it ?"), c.answer);
        EXPECT_EQ(caption, "Kestravo");
        EXPECT_EQ(text, "Current Bank has changed ! Do you want to save it ?");
    }
    WhenModalOpens(
        [](QWidget* modal) { qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Yes)->click(); });
    EXPECT_TRUE(prompts.AskYesNo("File already exists ! Overwrite ?"));
}

TEST(QtUserPrompts, SaveDialogStartsInTheDosFolderAndAnswersADosPath) {
    TempHome home;
    home.Write("BANKS/OLD.AWB", "");
    const FileDialogRequest request = SaveBankDialogRequest("C:\\BANKS", "new");
    QtUserPrompts prompts;
    QString title, folder, suffix;
    WhenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        folder = dialog->directory().absolutePath();
        suffix = dialog->defaultSuffix();
        dialog->selectFile("ROCK.AWB");
        static_cast<QDialog*>(dialog)->accept(); // as the Save button does
    });
    const auto chosen = prompts.ChooseFileToSave(request);
    EXPECT_EQ(title, "Save virtual Bank-File");
    EXPECT_EQ(folder.toStdString(), (home.root() / "BANKS").string());
    EXPECT_EQ(suffix, "AWB");
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, "C:\\BANKS\\ROCK.AWB");

    WhenModalOpens([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_FALSE(prompts.ChooseFileToOpen(OpenBankDialogRequest("C:\\BANKS")).has_value());
}

} // namespace
} // namespace kestravo::ui::testing
