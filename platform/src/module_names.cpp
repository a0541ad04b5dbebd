#include "platform/modules.h"
#include "platform/src/ascii_case.h"

namespace platform {

std::string SharedObjectNameFor(const std::string& moduleName) {
    const auto cut = moduleName.find_last_of("\\/:");
    std::string file = cut == std::string::npos ? moduleName : moduleName.substr(cut + 1);
    // A shared object named as such is taken as it is.
    if (file.size() > 3 && file.compare(file.size() - 3, 3, ".so") == 0) {
        return file;
    }
    const auto dot = file.find_last_of('.');
    if (dot != std::string::npos) {
        file.erase(dot);
    }
    return "lib" + detail::LowerAscii(file) + ".so";
}

} // namespace platform
