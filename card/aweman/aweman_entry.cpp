// The synthesizer manager library: its one entry, the card it answers from, and what it puts into
// the platform while it is loaded: the EMU8000 registers on the port bus, the synthesizer's input as
// the "card" MIDI target.
#include "card/aweman/card_midi_target.h"
#include "card/aweman/card_settings.h"
#include "card/aweman/card_state_file.h"
#include "card/aweman/manager_dispatch.h"
#include "card/emu8000/emu8000_registers.h"
#include "card/synth/card_synth.h"
#include "platform/paths.h"
#include "platform/port_bus.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using card::synth::CardSynth;
using card::synth::SynthEngine;

// Making FluidSynth's synthesizer takes a while (its settings probe the sound devices), and the
// card's first request comes from a program that is still building its window: the engine is made
// on a thread of its own from the moment the library is loaded, and the synthesizer's start takes it.
class EngineMadeAhead {
public:
    EngineMadeAhead() : maker_([this] { engine_ = std::make_unique<SynthEngine>(); }) {}
    ~EngineMadeAhead() { Wait(); }
    EngineMadeAhead(const EngineMadeAhead&) = delete;
    EngineMadeAhead& operator=(const EngineMadeAhead&) = delete;

    // The engine, once; then none. Called by one thread at a time (the synthesizer's start).
    std::unique_ptr<SynthEngine> Take() {
        Wait();
        return std::move(engine_);
    }

private:
    void Wait() {
        if (maker_.joinable()) {
            maker_.join();
        }
    }

    std::unique_ptr<SynthEngine> engine_;
    std::thread maker_; // last: it fills engine_
};

EngineMadeAhead engineMadeAhead;

// The card state lives in the Windows directory; it is read at the first request, once the host
// has set up its directories.
struct Card {
    card::SbkCache cache;
    card::CardModel model{platform::WindowsDirectoryHost() / card::kCardStateFileName, cache};
    card::ManagerDispatch dispatch{model};
    std::mutex mutex;
    std::shared_ptr<CardSynth> synth;

    ~Card() {
        model.SetObserver(nullptr);
        synth.reset(); // the recording, if any, is completed here
    }
};

Card& TheCard() {
    static Card card;
    return card;
}

// The synthesizer starts with the card's first request or the first open of its MIDI input,
// whichever comes first; it loads its SoundFonts and starts its audio behind the caller's back.
std::shared_ptr<CardSynth> TheSynth() {
    static std::once_flag once;
    Card& card = TheCard();
    std::call_once(once, [&card] {
        std::lock_guard lock(card.mutex);
        card.synth =
            std::make_shared<CardSynth>(card.model, card::synth::ReadAudioSetting(), engineMadeAhead.Take(),
                                        platform::WindowsDirectoryHost() / card::kSampleStoreFolder);
    });
    return card.synth;
}

// An open of the "card" MIDI device; after the card has gone, it takes and drops messages.
class SynthInput final : public platform::MidiOutputPort {
public:
    explicit SynthInput(std::weak_ptr<CardSynth> synth) : synth_(std::move(synth)) {}
    void Send(uint32_t message) override {
        if (const auto synth = synth_.lock()) {
            synth->Send(message);
        }
    }

private:
    std::weak_ptr<CardSynth> synth_;
};

struct RegistersOnBus {
    card::Emu8000Registers registers;
    RegistersOnBus() { registers.AttachTo(platform::SystemPortBus()); }
    ~RegistersOnBus() { registers.DetachFrom(platform::SystemPortBus()); }
};

RegistersOnBus registersOnBus;
card::CardMidiTarget midiTarget{[] { return std::make_shared<SynthInput>(TheSynth()); }};

} // namespace

extern "C" __attribute__((visibility("default"))) int32_t AWEManager(uint32_t connection, uint16_t message,
                                                                     intptr_t param1, intptr_t param2) {
    try {
        TheSynth();
        Card& card = TheCard();
        std::lock_guard lock(card.mutex);
        return card.dispatch.Handle(connection, message, param1, param2);
    } catch (...) {
        return card::kInternalFailure;
    }
}
