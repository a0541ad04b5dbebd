#include "card/pentorix/mapped_path.h"

#include "platform/paths.h"

#include <algorithm>

namespace pentorix {

bool NamesFileOnMappedDrive(std::string_view path) {
    if (path.size() < 3 || path[1] != ':') {
        return false;
    }
    const char letter = path[0];
    const char drive = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
    const auto drives = platform::ListDrives();
    if (std::find(drives.begin(), drives.end(), drive) == drives.end()) {
        return false;
    }
    return platform::HostPathForWrite(path).has_value();
}

} // namespace pentorix
