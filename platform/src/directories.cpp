// The application, Windows and temporary directories, as host folders and as DOS paths.
#include "platform/paths.h"

#include "platform/src/program_folders.h"

#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <set>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

// Absolute, without "." or ".." and without a trailing "/".
fs::path NormalFolder(const fs::path& folder) {
    std::error_code error;
    fs::path normal = fs::absolute(folder, error).lexically_normal();
    if (!normal.has_filename() && normal != normal.root_path()) {
        normal = normal.parent_path();
    }
    return normal;
}

// Creating the folder costs a system call; do it once per folder and process.
void CreateOnce(const fs::path& folder) {
    struct Created {
        std::mutex mutex;
        std::set<fs::path> folders;
    };
    static auto* created = new Created; // never destroyed: used while the process exits
    std::lock_guard lock(created->mutex);
    if (created->folders.insert(folder).second) {
        std::error_code error;
        fs::create_directories(folder, error);
    }
}

// A folder as a DOS path without a trailing backslash ("C:\KESTRAVO", "C:"); a folder that no drive
// covers stays a host path, which every DOS path function accepts.
std::string DosFolderFor(const fs::path& folder) {
    std::string dos = DosPathFor(folder).value_or(folder.string());
    if (dos.size() > 1 && (dos.back() == '\\' || dos.back() == '/')) {
        dos.pop_back();
    }
    return dos;
}

} // namespace

fs::path HomeDirectoryHost() {
    if (auto home = Environment("HOME")) {
        return NormalFolder(*home);
    }
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return NormalFolder(entry->pw_dir);
    }
    return "/";
}

namespace {

fs::path ExecutableFolder() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        return fs::current_path(error);
    }
    return executable.parent_path();
}

// An installed copy keeps the program in <prefix>/bin, its libraries and the card in
// <prefix>/lib/kestravo and what ships with it in <prefix>/share/kestravo; a build keeps all of them
// in the program's own folder.
struct InstalledLayout {
    fs::path programs;
    fs::path data;
};

std::optional<InstalledLayout> Installed() {
    const fs::path folder = ExecutableFolder();
    if (folder.filename() != "bin") {
        return std::nullopt;
    }
    const fs::path prefix = folder.parent_path();
    std::error_code error;
    if (!fs::is_regular_file(prefix / "share" / "kestravo" / "KESTRAVO.DAT", error)) {
        return std::nullopt;
    }
    return InstalledLayout{prefix / "lib" / "kestravo", prefix / "share" / "kestravo"};
}

} // namespace

fs::path ApplicationDirectoryHost() {
    if (auto home = Environment("KESTRAVO_HOME")) {
        return NormalFolder(*home);
    }
    if (auto installed = Installed()) {
        return installed->data;
    }
    return ExecutableFolder();
}

fs::path ProgramDirectoryHost() {
    if (auto installed = Installed()) {
        return installed->programs;
    }
    return ExecutableFolder();
}

std::vector<fs::path> detail::ProgramFolders() {
    std::vector<fs::path> folders{ProgramDirectoryHost()};
    if (fs::path application = ApplicationDirectoryHost(); application != folders.front()) {
        folders.push_back(std::move(application));
    }
    return folders;
}

fs::path SettingsDirectoryHost() {
    if (auto home = Environment("KESTRAVO_HOME")) {
        return NormalFolder(*home);
    }
    if (!Installed()) {
        return ExecutableFolder();
    }
    fs::path folder;
    if (auto config = Environment("XDG_CONFIG_HOME")) {
        folder = NormalFolder(*config) / "kestravo";
    } else {
        folder = HomeDirectoryHost() / ".config" / "kestravo";
    }
    CreateOnce(folder);
    return folder;
}

fs::path WindowsDirectoryHost() {
    fs::path folder;
    if (auto windir = Environment("WINDIR")) {
        folder = NormalFolder(*windir);
    } else {
        folder = HomeDirectoryHost() / ".local" / "share" / "kestravo" / "windows";
    }
    CreateOnce(folder);
    return folder;
}

fs::path TempDirectoryHost() {
    for (const char* name : {"TEMP", "TMPDIR"}) {
        if (auto value = Environment(name)) {
            return NormalFolder(*value);
        }
    }
    return "/tmp";
}

std::string ApplicationDirectory() {
    return DosFolderFor(ApplicationDirectoryHost());
}

std::string SettingsDirectory() {
    return DosFolderFor(SettingsDirectoryHost());
}

std::string WindowsDirectory() {
    return DosFolderFor(WindowsDirectoryHost());
}

std::string TempDirectory() {
    return DosFolderFor(TempDirectoryHost());
}

} // namespace platform
