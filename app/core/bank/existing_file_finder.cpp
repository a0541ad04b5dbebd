#include "existing_file_finder.h"

#include "platform/paths.h"

namespace kestravo {

std::string ExistingFileFinder::FindSbkFile(const std::string& dosPath) {
    return platform::FileExists(dosPath) ? dosPath : std::string();
}

} // namespace kestravo
