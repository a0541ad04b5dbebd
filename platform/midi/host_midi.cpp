#include "platform/midi/host_midi.h"

#include "contracts/midi_status.h"
#include "platform/jack_client.h"
#include "platform/midi.h"
#include "platform/midi_bytes.h"
#include "platform/sound_log.h"
#include "platform/src/ascii_case.h"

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
void SilenceAlsa() {
    platform::QuietAlsaErrors();
}

// With a callback set RtMidi neither prints nor throws: warnings need nothing, errors mark the call
// that caused them as failed.
void NoteRtMidiError(RtMidiError::Type type, const std::string&, void* failed) {
    if (type != RtMidiError::WARNING && type != RtMidiError::DEBUG_WARNING) {
        *static_cast<bool*>(failed) = true;
    }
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

class HostOutput : public OutputPort {
public:
    // Only ALSA: RtMidi must never pick another host API on its own. Throws RtMidiError.
    HostOutput() : out_(RtMidi::LINUX_ALSA, kName) { out_.setErrorCallback(NoteRtMidiError, &failed_); }

    bool OpenOwnPort() {
        failed_ = false;
        out_.openVirtualPort(kName);
        return !failed_;
    }
    // The first host port whose name contains `key` (lower case).
    bool OpenPortMatching(const std::string& key) {
        failed_ = false;
        const unsigned count = out_.getPortCount();
        for (unsigned index = 0; index < count && !failed_; ++index) {
            if (detail::LowerAscii(out_.getPortName(index)).find(key) != std::string::npos) {
                out_.openPort(index, kName);
                return !failed_;
            }
        }
        return false;
    }

    void Send(uint32_t message) override {
        const auto status = static_cast<uint8_t>(message & 0xFF);
        if (status < contracts::midi::kFirstStatus || status == contracts::midi::kSysExStart ||
            status == contracts::midi::kSysExEnd) {
            return; // not a short message: a system exclusive start or end would confuse the port
        }
        unsigned char bytes[3] = {status, static_cast<unsigned char>((message >> 8) & 0x7F),
                                  static_cast<unsigned char>((message >> 16) & 0x7F)};
        std::lock_guard lock(mutex_);
        // A failed send is dropped: the classic short-message call reports nothing useful either.
        out_.sendMessage(bytes, static_cast<size_t>(ShortMessageLength(status)));
    }

private:
    std::mutex mutex_;
    bool failed_ = false;
    RtMidiOut out_;
};

// The program's input port, kept for the rest of the run once made, so that other programs'
// connections to it survive a MIDI off/on; it delivers to the one input open on it, if any.
class HostInputHub {
public:
    // Throws RtMidiError.
    HostInputHub() : in_(RtMidi::LINUX_ALSA, kName) {
        in_.setErrorCallback(NoteRtMidiError, &failed_);
        in_.setCallback(&HostInputHub::Received, this);
    }

    bool OpenOwnPort() {
        failed_ = false;
        in_.openVirtualPort(kName);
        return !failed_;
    }
    void Attach(InputDelivery delivery) {
        std::lock_guard lock(mutex_);
        delivery_ = std::move(delivery);
    }
    // Waits for a delivery in progress, so nothing reaches the detached input afterwards.
    void Detach() {
        std::lock_guard lock(mutex_);
        delivery_ = nullptr;
    }

private:
    static void Received(double, std::vector<unsigned char>* bytes, void* self) {
        if (bytes == nullptr || bytes->empty() || bytes->size() > 3) {
            return; // system exclusive and other long messages are not short messages
        }
        uint32_t message = 0;
        for (size_t i = 0; i < bytes->size(); ++i) {
            message |= static_cast<uint32_t>((*bytes)[i]) << (8 * i);
        }
        auto* hub = static_cast<HostInputHub*>(self);
        std::lock_guard lock(hub->mutex_);
        if (hub->delivery_) {
            hub->delivery_(message);
        }
    }

    std::mutex mutex_;
    InputDelivery delivery_;
    bool failed_ = false;
    RtMidiIn in_; // last: its input thread is joined before the rest goes away
};

class HostInput : public InputPort {
public:
    HostInput(std::shared_ptr<HostInputHub> hub, InputDelivery delivery) : hub_(std::move(hub)) {
        hub_->Attach(std::move(delivery));
    }
    ~HostInput() override { hub_->Detach(); }

private:
    std::shared_ptr<HostInputHub> hub_;
};

// A port of its own for one component (the card's synthesizer input, the SysEx driver's input),
// there while the object lives; it hands each message on as a packet of bytes.
class OwnHostInput : public InputPort {
public:
    // Throws RtMidiError.
    OwnHostInput(const std::string& name, MidiBytesDelivery delivery, bool systemExclusive)
        : delivery_(std::move(delivery)), in_(RtMidi::LINUX_ALSA, name) {
        in_.setErrorCallback(NoteRtMidiError, &failed_);
        in_.setCallback(&OwnHostInput::Received, this);
        in_.ignoreTypes(!systemExclusive, true, true); // timing and active sensing always stay out
    }

    bool OpenOwnPort(const std::string& name) {
        failed_ = false;
        in_.openVirtualPort(name);
        return !failed_;
    }

private:
    static void Received(double, std::vector<unsigned char>* bytes, void* self) {
        if (bytes != nullptr && !bytes->empty()) {
            static_cast<OwnHostInput*>(self)->delivery_(std::span<const uint8_t>(*bytes));
        }
    }

    MidiBytesDelivery delivery_;
    bool failed_ = false;
    RtMidiIn in_; // last: its input thread is joined before the delivery goes away
};

} // namespace

bool HostAvailable() {
    static const bool available = [] {
        if (!AlsaSequencerOpens()) {
            return false;
        }
        try {
            HostOutput probe;
            return true;
        } catch (const RtMidiError&) {
            return false;
        }
    }();
    return available;
}

std::unique_ptr<InputPort> OpenOwnHostInput(const std::string& name, MidiBytesDelivery delivery,
                                            bool systemExclusive) {
    if (!HostAvailable() || name.empty() || !delivery) {
        return nullptr;
    }
    try {
        auto port = std::make_unique<OwnHostInput>(name, std::move(delivery), systemExclusive);
        return port->OpenOwnPort(name) ? std::move(port) : nullptr;
    } catch (const RtMidiError&) {
        return nullptr;
    }
}

OutputOpen OpenHostOutput(std::string_view portMatch) {
    if (!HostAvailable()) {
        return {nullptr, MMSYSERR_NODRIVER};
    }
    static std::mutex mutex;
    // Kept for the rest of the run once made: other programs' connections to the port survive the
    // short opens around effect writes and a MIDI off/on.
    static std::map<std::string, std::shared_ptr<HostOutput>> open;
    const std::string key = detail::LowerAscii(portMatch);
    std::lock_guard lock(mutex);
    if (const auto found = open.find(key); found != open.end()) {
        return {found->second, MMSYSERR_NOERROR};
    }
    try {
        auto port = std::make_shared<HostOutput>();
        if (!(key.empty() ? port->OpenOwnPort() : port->OpenPortMatching(key))) {
            return {nullptr, key.empty() ? MMSYSERR_ERROR : MMSYSERR_BADDEVICEID};
        }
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
    static std::mutex mutex;
    static std::shared_ptr<HostInputHub> hub;
    std::lock_guard lock(mutex);
    if (hub == nullptr) {
        try {
            auto made = std::make_shared<HostInputHub>();
            if (!made->OpenOwnPort()) {
                return {nullptr, MMSYSERR_ERROR};
            }
            hub = std::move(made);
        } catch (const RtMidiError&) {
            return {nullptr, MMSYSERR_ERROR};
        }
    }
    return {std::make_unique<HostInput>(hub, std::move(delivery)), MMSYSERR_NOERROR};
}

} // namespace platform::midi

namespace platform {

bool HostMidiAvailable() {
    return midi::HostAvailable();
}

namespace {

// The ports of one component on each transport; the two deliver one packet at a time, so a reader
// behind them sees each transport's packets whole and in order.
class HostBytesInput final : public MidiInputPort {
public:
    HostBytesInput(const std::string& name, MidiBytesDelivery delivery, MidiTransports transports)
        : delivery_(std::move(delivery)) {
        const MidiBytesDelivery one = [this](std::span<const uint8_t> packet) {
            std::lock_guard lock(mutex_);
            delivery_(packet);
        };
        if (transports.alsa) {
            alsa_ = midi::OpenOwnHostInput(name, one, true);
        }
        if (transports.jack) {
            jack_ = std::make_unique<JackClient>(JackClientSpec{name, {}, name, false},
                                                 [one](const JackPeriod& period) {
                                                     for (const JackMidiEvent& event : period.midi) {
                                                         one(event.bytes);
                                                     }
                                                 });
            // A first join that failed while a server answers (a busy server is slow to take a
            // client) is tried again by the client itself; without a server JACK is not there.
            if (!jack_->State().connected && !JackServerAnswers()) {
                jack_.reset();
            }
        }
    }
    ~HostBytesInput() override {
        alsa_.reset();
        jack_.reset();
    }
    bool Open() const { return alsa_ != nullptr || jack_ != nullptr; }

private:
    std::mutex mutex_;
    MidiBytesDelivery delivery_;
    std::unique_ptr<MidiInputPort> alsa_;
    std::unique_ptr<JackClient> jack_;
};

} // namespace

std::unique_ptr<MidiInputPort> OpenHostBytesInput(const std::string& portName, MidiBytesDelivery delivery,
                                                  MidiTransports transports) {
    if (portName.empty() || !delivery) {
        return nullptr;
    }
    auto input = std::make_unique<HostBytesInput>(portName, std::move(delivery), transports);
    return input->Open() ? std::move(input) : nullptr;
}

std::unique_ptr<MidiInputPort> OpenHostMidiInputPort(const std::string& name, MidiDelivery delivery) {
    if (!delivery) {
        return nullptr;
    }
    return midi::OpenOwnHostInput(
        name,
        [delivery = std::move(delivery)](std::span<const uint8_t> packet) {
            if (packet.size() > 3) {
                return; // a long message is no short message
            }
            uint32_t message = 0;
            for (size_t i = 0; i < packet.size(); ++i) {
                message |= static_cast<uint32_t>(packet[i]) << (8 * i);
            }
            delivery(message);
        },
        false);
}

} // namespace platform
