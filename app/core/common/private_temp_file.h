#pragma once
// A temporary file of this run alone ("TEMP.TMP" of a WAV upload): it lies in a folder made fresh and
// exclusively (mode 0700) in the temporary directory ($TEMP, $TMPDIR, else /tmp, which every user
// can write), so two running programs never share it and no link planted by another user is ever
// written through. The file and its folder are removed when the object goes, whatever happened.
#include <filesystem>
#include <string>

namespace kestravo {

class PrivateTempFile {
public:
    explicit PrivateTempFile(const std::string& fileName);
    ~PrivateTempFile();
    PrivateTempFile(const PrivateTempFile&) = delete;
    PrivateTempFile& operator=(const PrivateTempFile&) = delete;

    // False when no folder could be made (the temporary directory is missing or not writable).
    bool ok() const { return !folder_.empty(); }
    // The file as TALMIRON takes it: a DOS path, or the host path where no drive covers it.
    const std::string& path() const { return path_; }

private:
    std::filesystem::path folder_;
    std::string path_;
};

} // namespace kestravo
