// The Qt message boxes and file dialogs: caption, answers, and DOS paths in and out.
#include "app/core/common/qt/caption_width.h"
#include "app/ui/main/qt/qt_user_prompts.h"
#include "platform/paths.h"
#include "tests/app/core/test_fixtures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTest>
#include <QMessageBox>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace kestravo::ui::testing {
namespace {

using kestravo::testing::TempHome;

// Runs `act` on the modal window as soon as it is open.
void WhenModalOpens(std::function<void(QWidget*)> act) {
    // The prompt calls block in the dialog's own event loop, so this must be armed before the
    // call; the zero timer then fires inside that loop. While no modal window is up, the function
    // queues itself again. Callbacks may capture the test's locals by reference, because the
    // prompt returns only after the window has closed.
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
            // Caption and text are copied out while the box is open, since the click below ends it
            // and the checks run after the prompt has returned.
            caption = box->windowTitle();
            text = box->text();
            EXPECT_GE(box->width(), CaptionWidth(box)) << "the caption is never cut";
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
    // Writing a file also creates the BANKS folder, so the dialog has a real directory to start
    // in.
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
        // QFileDialog declares accept as protected while it is public in QDialog. The cast makes
        // the call legal, and virtual dispatch still runs the file dialog's version, which checks
        // the selected name.
        static_cast<QDialog*>(dialog)->accept(); // as the Save button does
    });
    const auto chosen = prompts.ChooseFileToSave(request);
    EXPECT_EQ(title, "Save virtual Bank-File");
    EXPECT_EQ(folder.toStdString(), (home.root() / "BANKS").string());
    EXPECT_EQ(suffix, "AWB");
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, "C:\\BANKS\\ROCK.AWB");

    // A dismissed dialog must come back as an empty optional, not as an empty path.
    WhenModalOpens([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_FALSE(prompts.ChooseFileToOpen(OpenBankDialogRequest("C:\\BANKS")).has_value());
}

// Types the text key by key into the dialog's file name box, as a person does, then presses Enter.
void TypeIntoFileNameAndPressEnter(QFileDialog* dialog, const QString& text) {
    // fileNameEdit is the object name Qt gives the name box in its own widget dialog; a native
    // desktop dialog would have no such child.
    auto* box = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(box, nullptr);
    box->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    for (const QChar c : text) {
        // The focus widget is looked up again for each key, since the dialog may react to the text
        // between keys, for instance with its completion list. Characters go through Latin-1, so
        // the typed path must stay within that set.
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QCoreApplication::processEvents();
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

TEST(QtUserPrompts, AFullPathTypedKeyByKeyIsWhereTheFileGoes) {
    TempHome home;
    home.Write("BANKS/OLD.AWB", "");
    home.Write("typed/KEEP.AWB", "");
    home.Write("tmp/other/x.txt", "");
    // The typed text is a host path, while the dialog starts in BANKS. The answer must therefore
    // follow the typed folder and be turned back into DOS form, C:\typed\TYPED.AWB, and not land
    // under C:\BANKS.
    const QString typed = QString::fromStdString((home.root() / "typed" / "TYPED.AWB").string());
    QtUserPrompts prompts;
    WhenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        TypeIntoFileNameAndPressEnter(dialog, typed);
    });
    const auto chosen = prompts.ChooseFileToSave(SaveBankDialogRequest("C:\\BANKS", "new"));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, "C:\\typed\\TYPED.AWB");
}

TEST(QtUserPrompts, APlaceOnNoDriveIsRefusedByNameAndTheDialogOpensAgain) {
    TempHome home;
    home.Write("BANKS/OLD.AWB", "");
    // Only C: (the home folder) is mapped; the folder above it is on no drive.
    std::filesystem::create_directories(platform::WindowsDirectoryHost());
    // The stream is a temporary that closes at the end of this statement, so the drive list is on
    // disk before the dialog opens. The directory is created first because ofstream does not make
    // missing folders.
    std::ofstream(platform::WindowsDirectoryHost() / "DRIVES.INI") << "[Drives]\nZ=\n";
    const auto outside = home.root().parent_path() / "OUTSIDE.AWB";
    QtUserPrompts prompts;
    QString message;
    int dialogs = 0;
    // One handler serves the whole chain of windows: dialog 1 gets the outside path, the message
    // box gets OK, and dialog 2 is rejected. It re-arms itself through a reference to act, so act
    // has to live until the prompt returns.
    std::function<void(QWidget*)> act = [&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            message = box->text();
            box->button(QMessageBox::Ok)->click();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && ++dialogs == 1) {
            TypeIntoFileNameAndPressEnter(dialog, QString::fromStdString(outside.string()));
        } else {
            qobject_cast<QDialog*>(modal)->reject();
            // Leaving without re-arming ends the chain; otherwise the timer would keep polling for
            // a modal window after this test.
            return;
        }
        WhenModalOpens(act); // the next window, once this one is closed

    };
    WhenModalOpens(act);
    EXPECT_FALSE(prompts.ChooseFileToSave(SaveBankDialogRequest("C:\\BANKS", "new")).has_value());
    EXPECT_EQ(message.toStdString(), NotOnADriveMessage(outside.string()));
    EXPECT_EQ(dialogs, 2);
    EXPECT_FALSE(std::filesystem::exists(outside));
}

TEST(QtUserPrompts, BankFilesShowTheirOwnTypeNotTheDesktopsAudioGuess) {
    TempHome home;
    home.Write("BANKS/OLD.AWB", "[AWE]\r\nBank=0\r\n");
    home.Write("BANKS/low.awb", "[AWE]\r\nBank=0\r\n");
    QtUserPrompts prompts;
    QStringList types;
    WhenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        auto* files = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(files, nullptr);
        const QString folder = QString::fromStdString((home.root() / "BANKS").string());
        const auto root = files->index(folder);
        // QFileSystemModel fills a folder in the background, so the rows are awaited before their
        // types are read.
        ASSERT_TRUE(QTest::qWaitFor([&] { return files->rowCount(root) == 2; }));
        for (const char* name : {"OLD.AWB", "low.awb"})
            types << files->index(folder + "/" + name, 2).data().toString();
        dialog->reject();
    });
    EXPECT_FALSE(prompts.ChooseFileToOpen(OpenBankDialogRequest("C:\\BANKS")).has_value());
    EXPECT_EQ(types.join(", ").toStdString(), std::string(kBankFileType) + ", " + kBankFileType);
}

// The file type chosen in the dialog is told back, and a name typed without extension takes the
// extension of that type.
TEST(QtUserPrompts, SaveDialogTellsTheFileTypeChosenAndGivesItsExtension) {
    TempHome home;
    FileDialogRequest request;
    request.title = "Save SysEx Message";
    // The filter holds pairs of label and pattern separated by bars, which makes three file types
    // here, counted from 1 in the answer.
    request.filter = "SysEx File (*.SYX)|*.syx|MIDI File (*.MID)|*.mid|All files (*.*)|*.*";
    request.defaultExtension = "syx";
    request.initialFolder = "C:\\";
    QtUserPrompts prompts;
    QString suffix;
    WhenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo"); // as the user picks a type
        ASSERT_NE(types, nullptr);
        types->setCurrentIndex(1);
        // Qt emits activated and textActivated only for a user's choice, not for setCurrentIndex,
        // so both are sent by hand to let the dialog's handlers run.
        emit types->activated(1);
        emit types->textActivated(types->currentText());
        suffix = dialog->defaultSuffix();
        dialog->selectFile("SONG");
        static_cast<QDialog*>(dialog)->accept();
    });
    const auto chosen = prompts.ChooseFileToSaveWithType(request);
    ASSERT_TRUE(chosen.has_value());
    // Combo index 1 is the second entry and is reported as filterIndex 2. Its pattern *.mid
    // replaces the requested default syx, so SONG becomes SONG.mid.
    EXPECT_EQ(chosen->filterIndex, 2);
    EXPECT_EQ(suffix, "mid");
    EXPECT_EQ(chosen->path, "C:\\SONG.mid");
}

} // namespace
} // namespace kestravo::ui::testing
