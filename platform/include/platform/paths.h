#pragma once
// DOS paths ("C:\SOUNDS\PIANO.SBK") over host folders. The drive map is section [Drives] of
// DRIVES.INI in the Windows directory; without it C: is the home folder and Z: is "/".
// A path that begins with "/" is taken as a host path. "\" and "/" both separate components; "." and
// ".." are applied to the text, and ".." never climbs above the folder of a drive. A path without a
// drive letter is taken from the application directory (the program's current folder).
// A path the host cannot name (a component over NAME_MAX, the host path over PATH_MAX) names
// nothing: it is refused whole, never cut. A path that ends with "\" (or "/") names a folder, never
// a file: "C:\SBK\GOOD.SBK\" opens nothing and is written to by no one.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The host path of an existing file or folder (each component matched exactly, then without case;
// of several names that match without case, the first in byte order wins: "PIANO.SBK" before
// "Piano.sbk" before "piano.sbk").
std::optional<std::filesystem::path> ResolveDosPath(std::string_view dosPath);
// The host path of a file to create or overwrite: existing components resolved as above, the rest
// as given; nullopt for a path that names a folder.
std::optional<std::filesystem::path> HostPathForWrite(std::string_view dosPath);
// The DOS path of a host path ("C:\SOUNDS\PIANO.SBK", a drive root "C:\"), through the drive whose
// folder is the longest that covers the path; nullopt when no drive covers it.
std::optional<std::string> DosPathFor(const std::filesystem::path& hostPath);

// One reading of a folder: its sub-folders and the regular files a filter keeps, each sorted without
// case, and the folder's identity (device and inode, so that a walk can tell a folder it has seen
// through a symbolic link). Symbolic links are followed; host names beginning with "." (hidden
// files) and entries that are neither folders nor regular files are left out.
enum class FolderStatus { Read, Missing, Unreadable };
struct FolderContents {
    FolderStatus status = FolderStatus::Missing;
    std::vector<std::string> folders;
    std::vector<std::string> files;
    uint64_t device = 0;
    uint64_t inode = 0;
};
// Keeps a file name; an empty filter keeps every file.
using NameFilter = std::function<bool(std::string_view name)>;
// Missing: no such drive, no such folder, or not a folder; Unreadable: the host refused to list it.
FolderContents ReadFolder(std::string_view dosFolder, const NameFilter& keepFile = {});
FolderContents ReadHostFolder(const std::filesystem::path& folder, const NameFilter& keepFile = {});
// Names matching any of the ";"-separated patterns ("*.sbk;*.awb"), compared without case.
NameFilter PatternFilter(std::string_view patterns);
// DOS names compare without case (ASCII letters only).
bool SameDosName(std::string_view a, std::string_view b);
// The mapped drive letters, upper case, sorted.
std::vector<char> ListDrives();

// True when the file can be opened for reading (a folder, pipe or device is not a file).
bool FileExists(std::string_view dosPath);
// Deletes a file (never a folder); false when it does not exist or cannot be deleted.
bool DeleteFile(std::string_view dosPath);

// DOS paths without a trailing backslash ("C:\KESTRAVO", "C:" for a drive root); a folder that no
// drive covers is given as its host path.
// The application directory holds what ships with the program (KESTRAVO.DAT, the help, the demo
// music): $KESTRAVO_HOME, else the folder of the running executable, or <prefix>/share/kestravo for
// an installed copy (the program in <prefix>/bin).
std::string ApplicationDirectory();
// Where the program keeps what it writes beside itself (KESTRAVO.INI, FX.DAT): $KESTRAVO_HOME, else
// the folder of the running executable, or $XDG_CONFIG_HOME/kestravo (~/.config/kestravo) for an
// installed copy, created on use.
std::string SettingsDirectory();
std::string WindowsDirectory();               // $WINDIR, else ~/.local/share/kestravo/windows; created on use
std::string TempDirectory();                  // $TEMP / $TMPDIR, else /tmp
std::filesystem::path WindowsDirectoryHost(); // created on use
std::filesystem::path ApplicationDirectoryHost();
std::filesystem::path SettingsDirectoryHost();
// The folder of the program's libraries and the card's components: the folder of the running
// executable, or <prefix>/lib/kestravo for an installed copy.
std::filesystem::path ProgramDirectoryHost();
std::filesystem::path TempDirectoryHost();
std::filesystem::path HomeDirectoryHost(); // $HOME, else the user's entry in the password database

} // namespace platform
