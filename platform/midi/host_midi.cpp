#include "host_midi.h"

#include "../src/ascii_case.h"
#include "platform/midi.h"

#include <alsa/asoundlib.h>
#include <map>
#include <mutex>
#include <rtmidi/RtMidi.h>
#include <string>
#include <vector>

namespace platform::midi {

namespace {

constexpr const char* kName = "KESTRAVO";

// ALSA reports a missing sequencer on stderr before RtMidi throws; the absence is a normal state here.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// RtMidi prints warnings unless a callback takes them; its errors are reported as results instead.
void IgnoreRtMidiWarning(RtMidiError::Type, const std::string&, void*) {}

void SilenceAlsa() {
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(IgnoreAlsaError); });
}

class HostOutput : public OutputPort {
public:
    explicit HostOutput(std::unique_ptr<RtMidiOut> out) : out_(std::move(out)) {}

    void Send(uint32_t message) override {
        const auto status = static_cast<uint8_t>(message & 0xFF);
        unsigned char bytes[3] = {status, static_cast<unsigned char>((message >> 8) & 0x7F),
                                  static_cast<unsigned char>((message >> 16) & 0x7F)};
        std::lock_guard lock(mutex_);
        try {
            out_->sendMessage(bytes, static_cast<size_t>(ShortMessageLength(status)));
        } catch (const RtMidiError&) {
            // A failed send is dropped, as the classic short-message call reports nothing useful.
        }
    }

private:
    std::mutex mutex_;
    std::unique_ptr<RtMidiOut> out_;
};

class HostInput : public InputPort {
public:
    HostInput(std::unique_ptr<RtMidiIn> in, InputDelivery delivery)
        : in_(std::move(in)), delivery_(std::move(delivery)) {
        in_->setCallback(&HostInput::Received, this);
    }
    // RtMidiIn's destructor stops and joins its input thread.
    ~HostInput() override { in_.reset(); }

private:
    static void Received(double, std::vector<unsigned char>* bytes, void* self) {
        if (bytes == nullptr || bytes->empty() || bytes->size() > 3) {
            return; // system exclusive and other long messages are not short messages
        }
        uint32_t message = 0;
        for (size_t i = 0; i < bytes->size(); ++i) {
            message |= static_cast<uint32_t>((*bytes)[i]) << (8 * i);
        }
        static_cast<HostInput*>(self)->delivery_(message);
    }

    std::unique_ptr<RtMidiIn> in_;
    InputDelivery delivery_;
};

std::unique_ptr<RtMidiOut> NewOutput() {
    SilenceAlsa();
    // Only ALSA: RtMidi must never pick another host API on its own.
    auto out = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, kName);
    out->setErrorCallback(IgnoreRtMidiWarning);
    return out;
}

// Asks ALSA itself first: RtMidi writes its construction errors to stderr before it throws.
bool AlsaSequencerOpens() {
    SilenceAlsa();
    snd_seq_t* sequencer = nullptr;
    if (snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_DUPLEX, 0) < 0) {
        return false;
    }
    snd_seq_close(sequencer);
    return true;
}

} // namespace

bool HostAvailable() {
    static const bool available = [] {
        if (!AlsaSequencerOpens()) {
            return false;
        }
        try {
            NewOutput();
            return true;
        } catch (const RtMidiError&) {
            return false;
        }
    }();
    return available;
}

OutputOpen OpenHostOutput(std::string_view portMatch) {
    if (!HostAvailable()) {
        return {nullptr, MMSYSERR_NODRIVER};
    }
    static std::mutex mutex;
    static std::map<std::string, std::weak_ptr<HostOutput>> open;
    const std::string key = detail::LowerAscii(portMatch);
    std::lock_guard lock(mutex);
    if (auto shared = open[key].lock()) {
        return {shared, MMSYSERR_NOERROR};
    }
    try {
        auto out = NewOutput();
        if (key.empty()) {
            out->openVirtualPort(kName);
        } else {
            const unsigned count = out->getPortCount();
            unsigned index = 0;
            while (index < count &&
                   detail::LowerAscii(out->getPortName(index)).find(key) == std::string::npos) {
                ++index;
            }
            if (index == count) {
                return {nullptr, MMSYSERR_BADDEVICEID};
            }
            out->openPort(index, kName);
        }
        auto port = std::make_shared<HostOutput>(std::move(out));
        open[key] = port;
        return {port, MMSYSERR_NOERROR};
    } catch (const RtMidiError&) {
        return {nullptr, MMSYSERR_ERROR};
    }
}

InputOpen OpenHostInput(InputDelivery delivery) {
    if (!HostAvailable()) {
        return {nullptr, MMSYSERR_NODRIVER};
    }
    try {
        SilenceAlsa();
        auto in = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, kName);
        in->setErrorCallback(IgnoreRtMidiWarning);
        in->openVirtualPort(kName);
        return {std::make_unique<HostInput>(std::move(in), std::move(delivery)), MMSYSERR_NOERROR};
    } catch (const RtMidiError&) {
        return {nullptr, MMSYSERR_ERROR};
    }
}

} // namespace platform::midi

namespace platform {

bool HostMidiAvailable() {
    return midi::HostAvailable();
}

} // namespace platform
