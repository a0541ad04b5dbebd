#include "private_temp_folder.h"

#include "platform/paths.h"

#include <cstdlib>
#include <system_error>

namespace kestravo {

PrivateTempFolder::PrivateTempFolder() {
    std::string pattern = (platform::TempDirectoryHost() / "kestravo-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) {
        folder_ = pattern;
    }
}

PrivateTempFolder::~PrivateTempFolder() {
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

std::string PrivateTempFolder::PathOf(const std::string& fileName) const {
    const std::filesystem::path file = folder_ / fileName;
    return platform::DosPathFor(file).value_or(file.string());
}

} // namespace kestravo
