#include "host_lookup.h"

#include "ascii_case.h"

#include <string>
#include <system_error>

namespace platform::detail {

namespace fs = std::filesystem;

std::optional<fs::path> FindEntry(const fs::path& folder, std::string_view name) {
    std::error_code error;
    fs::path exact = folder / fs::path(std::string(name));
    if (fs::exists(fs::symlink_status(exact, error))) {
        return exact;
    }
    std::optional<std::string> best;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        std::string candidate = it->path().filename().string();
        if (EqualsNoCase(candidate, name) && (!best || candidate < *best)) {
            best = std::move(candidate);
        }
    }
    if (!best) {
        return std::nullopt;
    }
    return folder / *best;
}

} // namespace platform::detail
