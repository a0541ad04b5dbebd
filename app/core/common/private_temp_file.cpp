#include "private_temp_file.h"

#include "platform/paths.h"

#include <cstdlib>
#include <system_error>

namespace kestravo {

PrivateTempFile::PrivateTempFile(const std::string& fileName) {
    std::string pattern = (platform::TempDirectoryHost() / "kestravo-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return;
    }
    folder_ = pattern;
    const std::filesystem::path file = folder_ / fileName;
    path_ = platform::DosPathFor(file).value_or(file.string());
}

PrivateTempFile::~PrivateTempFile() {
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

} // namespace kestravo
