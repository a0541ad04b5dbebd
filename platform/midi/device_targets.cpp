/*
 * Maps device numbers to MIDI target names and names to open ports. A device number is an index
 * into the list from OutputTargets or InputTargets; TargetOf turns it into a name, and the two
 * Open functions match that name, asking the registered targets before the built-in ones.
 * SYSTEM.INI decides which input comes first, the mapper's target and where the log goes.
 */
#include "platform/midi/device_targets.h"

#include "platform/midi.h"
#include "platform/midi/host_midi.h"
#include "platform/midi/log_output.h"
#include "platform/midi/loopback.h"
#include "platform/midi/registered_targets.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/src/ascii_case.h"

#include <algorithm>

namespace platform::midi {

namespace {

constexpr const char* kSystemIni = "SYSTEM.INI";
constexpr const char* kSection = "MIDI";
constexpr const char* kHostPrefix = "host:";

std::string ReadSetting(const char* key, const char* def) {
    char value[512] = {};
    GetPrivateProfileString(kSection, key, def, value, sizeof value, kSystemIni);
    return value;
}

std::filesystem::path LogFile() {
    const std::string configured = ReadSetting("LogFile", "");
    if (configured.empty()) {
        return WindowsDirectoryHost() / "MIDIOUT.LOG";
    }
    // An empty path means the configured name has no writable host path; OpenOutputTarget turns
    // that into MMSYSERR_ERROR.
    return HostPathForWrite(configured).value_or(std::filesystem::path{});
}

} // namespace

std::vector<std::string> OutputTargets() {
    std::vector<std::string> targets = RegisteredOutputs();
    targets.insert(targets.end(), {"loopback", "log"});
    if (HostAvailable()) {
        targets.emplace_back("host");
    }
    return targets;
}

std::vector<std::string> InputTargets() {
    // Lower case here lets a setting such as "Host" match the list entry.
    const std::string preferred =
        detail::LowerAscii(ReadSetting("Input", HostAvailable() ? "host" : "loopback"));
    std::vector<std::string> targets = RegisteredInputs();
    targets.emplace_back("loopback");
    if (HostAvailable()) {
        targets.emplace_back("host");
    }
    auto first = std::find(targets.begin(), targets.end(), preferred);
    // An unknown or unavailable input falls back to "loopback", which is in the list by now, so
    // the rotate below always has a valid element.
    if (first == targets.end()) {
        first = std::find(targets.begin(), targets.end(), "loopback");
    }
    // Moves the chosen entry to the front and keeps the order of the others: with "a", "loopback",
    // "host" and "host" preferred, the result is "host", "a", "loopback".
    std::rotate(targets.begin(), first, first + 1);
    return targets;
}

std::string TargetOf(const std::vector<std::string>& targets, int device) {
    // Rejecting negative numbers first keeps them from being used as an index.
    if (device < 0 || device >= static_cast<int>(targets.size())) {
        return "";
    }
    return targets[device];
}

std::string MapperTarget() {
    return detail::LowerAscii(ReadSetting("Mapper", "card"));
}

OutputOpen OpenOutputTarget(const std::string& target) {
    if (auto registered = OpenRegisteredOutput(target)) {
        return std::move(*registered);
    }
    if (target == "loopback") {
        return {LoopbackOutput(), MMSYSERR_NOERROR};
    }
    if (target == "log") {
        const auto file = LogFile();
        return file.empty() ? OutputOpen{nullptr, MMSYSERR_ERROR} : OpenLogOutput(file);
    }
    if (target == "host") {
        return OpenHostOutput("");
    }
    // "host:synth" opens a port matching "synth". A bare "host:" is refused here, since an empty
    // match would open the program's own port instead.
    if (target.rfind(kHostPrefix, 0) == 0 && target.size() > std::char_traits<char>::length(kHostPrefix)) {
        return OpenHostOutput(target.substr(std::char_traits<char>::length(kHostPrefix)));
    }
    return {nullptr, MMSYSERR_BADDEVICEID};
}

InputOpen OpenInputTarget(const std::string& target, InputDelivery delivery) {
    // The delivery is not moved here because the targets below still need it when no registered
    // one matches.
    if (auto registered = OpenRegisteredInput(target, delivery)) {
        return std::move(*registered);
    }
    if (target == "loopback") {
        return {OpenLoopbackInput(std::move(delivery)), MMSYSERR_NOERROR};
    }
    if (target == "host") {
        return OpenHostInput(std::move(delivery));
    }
    return {nullptr, MMSYSERR_BADDEVICEID};
}

} // namespace platform::midi
