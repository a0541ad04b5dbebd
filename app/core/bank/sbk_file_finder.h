#pragma once
// How the bank file finds a file it refers to (an SBK or WAV file of an entry, the SBK file of a
// user bank): the path itself when the file exists, else the path a search found, else "" (the
// search has then told the user). The search window implements it; tests script it.
#include <string>

namespace kestravo {

class SbkFileFinder {
public:
    virtual ~SbkFileFinder() = default;
    virtual std::string FindSbkFile(const std::string& dosPath) = 0;
};

} // namespace kestravo
