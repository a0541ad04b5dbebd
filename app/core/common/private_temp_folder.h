#pragma once
// Temporary files of this run alone (the TEMP.TMP of a WAV upload, the converted WAV entries of an
// export): they lie in a folder made fresh and exclusively (mode 0700) in the temporary directory
// ($TEMP, $TMPDIR, else /tmp, which every user can write), so two running programs never share one
// and no link planted by another user is ever written through. The folder goes with everything in
// it when the object goes; the folders of a run that was killed are removed at the next start.
#include <filesystem>
#include <string>

namespace kestravo {

class PrivateTempFolder {
public:
    PrivateTempFolder();
    ~PrivateTempFolder();
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

    // False when no folder could be made (the temporary directory is missing or not writable).
    bool ok() const { return !folder_.empty(); }
    // A file in the folder as TALMIRON takes it: a DOS path, or the host path where no drive covers it.
    std::string PathOf(const std::string& fileName) const;

private:
    std::filesystem::path folder_;
};

// At start: removes the temporary folders of earlier runs that no longer run.
void RemoveAbandonedTempFolders();
// When the run is ended by a signal: removes the folders of this run that are still there; none is
// made after it, so the process must end right after.
void RemoveOwnTempFoldersAtEnd();

} // namespace kestravo
