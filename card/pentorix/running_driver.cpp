#include "card/pentorix/running_driver.h"

#include "platform/midi_bytes.h"
#include "platform/midi_transports.h"
#include "platform/paths.h"
#include "platform/text_helpers.h"

namespace pentorix {

namespace {

constexpr const char* kTalmiron = "TALMIRON.DLL";
constexpr const char* kNotifyEntry = "AWENOTIFYLOADBANK";
using NotifyEntry = void (*)(intptr_t);
constexpr platform::ModuleHandle kLastLoadError = 32;

std::unique_ptr<platform::MidiInputPort> OpenConfiguredInput(platform::MidiBytesDelivery delivery) {
    const std::string input = platform::ReadProfileText("Pentorix.drv", "Input", "host", "SYSTEM.INI");
    if (input == "loopback") {
        return platform::OpenLoopbackBytesInput(std::move(delivery));
    }
    // "host" is the word of earlier settings for every host transport there is.
    const auto transports = platform::ParseMidiTransports(input == "host" ? "both" : input);
    if (!transports) {
        return nullptr;
    }
    return platform::OpenHostBytesInput(kHostPortName, std::move(delivery), *transports);
}

} // namespace

std::unique_ptr<RunningDriver> RunningDriver::Start(platform::ModuleLoader& loader) {
    const platform::ModuleHandle talmiron = loader.LoadLibrary(kTalmiron);
    if (talmiron <= kLastLoadError) {
        return nullptr;
    }
    std::unique_ptr<RunningDriver> running(new RunningDriver(loader, talmiron));
    const auto notify = reinterpret_cast<NotifyEntry>(loader.GetProcAddress(talmiron, kNotifyEntry));
    if (notify == nullptr) {
        return nullptr;
    }
    const std::string settings = (platform::SettingsDirectoryHost() / "KESTRAVO.INI").string();
    running->driver_ = std::make_unique<BankSwitchDriver>(ReadSwitchFormat(settings), notify);
    running->input_ = OpenConfiguredInput(
        [driver = running->driver_.get()](std::span<const uint8_t> packet) { driver->Receive(packet); });
    if (running->input_ == nullptr) {
        return nullptr;
    }
    return running;
}

RunningDriver::~RunningDriver() {
    // Nothing arrives once the input is closed; nothing is asked for once the worker has stopped;
    // only then may TALMIRON go.
    input_.reset();
    driver_.reset();
    loader_.FreeLibrary(talmiron_);
}

} // namespace pentorix
