/*
 * Implements the fakes that stand in for the user, the window and the rest of the program.
 * ScriptedPrompts takes its answers from the front of queues the test fills beforehand, and throws
 * when a yes/no question or file dialog finds its queue empty. The recorders turn calls into
 * strings in `calls`; those with a `log` pointer can also write to one list shared between fakes,
 * so a test can check the order across them.
 */
#include "tests/app/core/test_fixtures.h"

#include "platform/paths.h"
#include "platform/profile.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kestravo::testing {

TempHome::TempHome() {
    std::filesystem::create_directories(app());
    SetEnvironment("HOME", root().string());
    SetEnvironment("KESTRAVO_HOME", app().string());
    // Must follow the two environment changes: settings cached under an earlier home would
    // otherwise be served to this test.
    platform::ForgetCachedProfiles();
}

TempHome::~TempHome() {
    platform::ForgetCachedProfiles();
}

void TempHome::Write(const std::filesystem::path& relative, const std::string& text) const {
    const auto path = root() / relative;
    std::filesystem::create_directories(path.parent_path());
    // The unnamed stream closes at the end of the statement, so the text is in the file when Write
    // returns. Binary mode keeps "\r\n" as given.
    std::ofstream(path, std::ios::binary) << text;
}

std::string TempHome::Read(const std::filesystem::path& relative) const {
    // A file that cannot be opened reads as an empty string, so a test cannot tell it from an
    // empty file.
    std::ifstream in(root() / relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // getline has already removed the "\n"; "a\r\n\r\nb" gives "a", "" and "b".
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

bool ScriptedPrompts::AskYesNo(const std::string& text) {
    // Recorded before the queue is looked at, so `shown` holds the question even when it throws.
    shown.push_back(text);
    if (yesNo.empty()) {
        throw std::runtime_error("unexpected question: " + text);
    }
    const bool answer = yesNo.front();
    yesNo.pop_front();
    return answer;
}

Answer ScriptedPrompts::AskYesNoCancel(const std::string& text) {
    shown.push_back(text);
    if (yesNoCancel.empty()) {
        throw std::runtime_error("unexpected question: " + text);
    }
    const Answer answer = yesNoCancel.front();
    yesNoCancel.pop_front();
    return answer;
}

std::optional<std::string> ScriptedPrompts::NextFile() {
    if (files.empty()) {
        throw std::runtime_error("unexpected file dialog");
    }
    // An empty optional in the queue is an answer too, a dialog closed without a file; only an
    // empty queue throws.
    auto answer = files.front();
    files.pop_front();
    return answer;
}

std::optional<std::string> ScriptedPrompts::ChooseFileToOpen(const FileDialogRequest& request) {
    openRequests.push_back(request);
    return NextFile();
}

std::optional<std::string> ScriptedPrompts::ChooseFileToSave(const FileDialogRequest& request) {
    saveRequests.push_back(request);
    return NextFile();
}

std::optional<ChosenFile> ScriptedPrompts::ChooseFileToSaveWithType(const FileDialogRequest& request) {
    auto path = ChooseFileToSave(request);
    int type = request.filterIndex;
    if (!fileTypes.empty()) {
        // A queued type is used up even when the dialog gives no path, so `files` and `fileTypes`
        // stay in step if a test fills both.
        type = fileTypes.front();
        fileTypes.pop_front();
    }
    return path ? std::optional<ChosenFile>(ChosenFile{*path, type}) : std::nullopt;
}

void FakeWindow::processPendingEvents() {
    if (log != nullptr) {
        log->push_back("processPendingEvents");
    }
    if (onPendingEvents) {
        onPendingEvents();
    }
}

void RecordingHelp::WinHelp(const std::string&, HelpCommand command, uint32_t data) {
    const std::string call =
        "WinHelp " + std::to_string(static_cast<int>(command)) + ":" + std::to_string(data);
    calls.push_back(call);
    if (log != nullptr) {
        log->push_back(call);
    }
}

WindowParts RecordingWindowParts::All() {
    return {this, this};
}

void RecordingWindowParts::OpenKeyboard() {
    if (available) {
        open = true;
    }
    // Noted even when the keyboard is not available: `calls` tells what was asked, `open` whether
    // it took effect.
    Note("OpenKeyboard");
}

void RecordingWindowParts::CloseKeyboard() {
    if (available) {
        open = false;
    }
    Note("CloseKeyboard");
}

bool RecordingWindowParts::Called(const std::string& call) const {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

void RecordingWindowParts::Note(const std::string& call) {
    calls.push_back(call);
    if (log != nullptr) {
        log->push_back(call);
    }
}

bool RecordingPeers::Called(const std::string& call) const {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

int RecordingPeers::Count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

void RecordingPeers::SelectReverbType(int position) {
    calls.push_back("SelectReverbType " + std::to_string(position));
    reverb = position;
}

void RecordingPeers::SelectChorusType(int position) {
    calls.push_back("SelectChorusType " + std::to_string(position));
    chorus = position;
}

void RecordingPeers::ApplyReverbSet(const std::string& name) {
    calls.push_back("ApplyReverbSet " + name);
    reverbSet = name;
}

void RecordingPeers::ApplyChorusSet(const std::string& name) {
    calls.push_back("ApplyChorusSet " + name);
    chorusSet = name;
}

std::string RecordingPeers::FindSbkFile(const std::string& dosPath) {
    calls.push_back("FindSbkFile " + dosPath);
    const auto found = moved.find(dosPath);
    // An entry in `moved` wins over the disk: one mapped to "" reports the file as not found even
    // if it exists.
    if (found != moved.end()) {
        return found->second;
    }
    return platform::FileExists(dosPath) ? dosPath : std::string();
}

} // namespace kestravo::testing
