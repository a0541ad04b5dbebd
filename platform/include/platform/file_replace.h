#pragma once
// Replacing a file so that every reader sees the old file or the new one, never part of one, and a
// crash or kill -9 at any moment leaves one of the two and nothing else. The new content goes to a
// temporary file in the same folder, made without a name where the host allows it (else under a
// name of its own that no one else can have made or planted), and takes the old file's place in
// one rename once it is complete and synced. Every writer of a file in the system goes through here.
//
// What is replaced: a missing file, or a regular file the user may write. A file without any write
// permission is read-only, for the superuser too, as the DOS read-only attribute was. Anything else
// (a folder, a named pipe, a device, a link to one of them) is never replaced. A symbolic link is
// followed: the file it points to is replaced and the link stays.
#include <filesystem>
#include <memory>
#include <string_view>

namespace platform {

class FileReplacement {
public:
    // nullptr when the target may not be replaced (see above) or no temporary file can be made
    // beside it; nothing is changed then.
    static std::unique_ptr<FileReplacement> Begin(const std::filesystem::path& target);
    // Without Commit, the temporary file goes and the old file stays as it was.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Where the new content is written: an empty regular file open for writing (and seeking).
    int Descriptor() const { return fd_; }
    // Syncs the new content, gives it the old file's permissions (a new file gets the usual ones)
    // and puts it in the old file's place. False, with the old file untouched, on any error.
    bool Commit();

private:
    FileReplacement(int fd, std::filesystem::path destination, std::filesystem::path temporary);

    int fd_;
    std::filesystem::path destination_;
    std::filesystem::path temporary_; // empty while the temporary file has no name
    bool committed_ = false;
};

// The whole new content at once; false, with the old file untouched, on error.
bool ReplaceFile(const std::filesystem::path& target, std::string_view bytes);

} // namespace platform
