#pragma once
// The finder without a search: the path when the file exists, else "".
#include "sbk_file_finder.h"

namespace kestravo {

class ExistingFileFinder : public SbkFileFinder {
public:
    std::string FindSbkFile(const std::string& dosPath) override;
};

} // namespace kestravo
