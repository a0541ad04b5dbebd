#include "app/core/common/profile_file_writer.h"

#include "app/core/common/private_temp_folder.h"
#include "platform/file_replace.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/whole_file.h"

#include <filesystem>
#include <fstream>

namespace kestravo {

namespace {

// Far beyond any bank or FX file; the fresh file is our own, the limit only bounds the read.
constexpr size_t kLargestFile = size_t{64} << 20;

// The host file a save may replace: a DOS path that resolves, and no folder.
std::optional<std::filesystem::path> SaveTarget(const std::string& dosPath) {
    auto target = platform::HostPathForWrite(dosPath);
    std::error_code error;
    if (!target || std::filesystem::is_directory(*target, error)) {
        return std::nullopt;
    }
    return target;
}

} // namespace

bool WriteProfileDocument(const std::string& dosPath, const platform::ProfileDocument& document) {
    const auto target = SaveTarget(dosPath);
    return target && platform::ReplaceFile(*target, document.Text());
}

bool WriteProfileFileAnew(const std::string& dosPath,
                          const std::function<bool(const std::string& file)>& writeAll) {
    const auto target = SaveTarget(dosPath);
    if (!target) {
        return false;
    }
    const PrivateTempFolder scratch;
    if (!scratch.ok()) {
        return false;
    }
    const std::string fresh = scratch.PathOf("FRESH.INI");
    const auto freshHost = platform::HostPathForWrite(fresh);
    // The fresh file exists from the start, so the profile layer finds it once for all the writes.
    if (!freshHost || !std::ofstream(*freshHost, std::ios::binary | std::ios::trunc).good()) {
        return false;
    }
    bool complete = false;
    {
        platform::ProfileBatch batch;
        complete = writeAll(fresh);
        complete = platform::WritePrivateProfileString(nullptr, nullptr, nullptr, nullptr) && complete;
    }
    const auto content = complete ? platform::ReadRegularFile(*freshHost, kLargestFile) : std::nullopt;
    return content && platform::ReplaceFile(*target, *content);
}

} // namespace kestravo
