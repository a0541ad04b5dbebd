// The synthesizer manager library: its one entry, the card it answers from, and what it puts into
// the platform while it is loaded: the EMU8000 registers on the port bus, the synthesizer's input as
// the "card" MIDI target.
#include "card_midi_target.h"
#include "card_state_file.h"
#include "emu8000_registers.h"
#include "manager_dispatch.h"
#include "platform/paths.h"
#include "platform/port_bus.h"

#include <cstdint>
#include <mutex>

namespace {

// The card state lives in the Windows directory; it is read at the first request, once the host
// has set up its directories.
struct Card {
    card::SbkCache cache;
    card::CardModel model{platform::WindowsDirectoryHost() / card::kCardStateFileName, cache};
    card::ManagerDispatch dispatch{model};
    std::mutex mutex;
};

Card& TheCard() {
    static Card card;
    return card;
}

struct RegistersOnBus {
    card::Emu8000Registers registers;
    RegistersOnBus() { registers.AttachTo(platform::SystemPortBus()); }
    ~RegistersOnBus() { registers.DetachFrom(platform::SystemPortBus()); }
};

RegistersOnBus registersOnBus;
card::CardMidiTarget midiTarget;

} // namespace

extern "C" __attribute__((visibility("default"))) int32_t AWEManager(uint32_t connection, uint16_t message,
                                                                     intptr_t param1, intptr_t param2) {
    try {
        Card& card = TheCard();
        std::lock_guard lock(card.mutex);
        return card.dispatch.Handle(connection, message, param1, param2);
    } catch (...) {
        return card::kInternalFailure;
    }
}
