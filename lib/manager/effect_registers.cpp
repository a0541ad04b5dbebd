/*
 * Keeps one process-wide set of reverb and chorus register values and sends it to the EMU8000
 * through a port bus. Storing a value changes memory only; a write call then sends the whole
 * reverb or chorus set in slot order. For that it opens the MIDI mapper, does the probe reads, and
 * selects each register through the pointer port before its data goes out. Nothing here locks the
 * shared state.
 */
#include "lib/manager/effect_registers.h"

#include "platform/midi.h"

#include <array>

namespace talmiron {

namespace {
// Ports as offsets from the base.
constexpr uint16_t kDataPort1 = 0x400;   // 0xA20 at the usual base
constexpr uint16_t kDataPort2 = 0x402;   // 0xA22
constexpr uint16_t kDataPort3 = 0x800;   // 0xE20
constexpr uint16_t kPointerPort = 0x802; // 0xE22

struct Register {
    uint16_t pointer;
    uint16_t dataPort; // offset from the base
};

// Indexed by slot. A register is named by pointer and port together: 0x0047 stands at slot 3 with
// port 1 and at slot 9 with port 2.
constexpr std::array<Register, kReverbSlots> kReverbRegisters{{
    {0x0043, kDataPort1}, {0x0045, kDataPort1}, {0x007F, kDataPort2}, {0x0047, kDataPort1},
    {0x0054, kDataPort2}, {0x0056, kDataPort2}, {0x004F, kDataPort1}, {0x0057, kDataPort1},
    {0x005F, kDataPort1}, {0x0047, kDataPort2}, {0x004F, kDataPort2}, {0x0057, kDataPort2},
    {0x005D, kDataPort2}, {0x005F, kDataPort2}, {0x0061, kDataPort1}, {0x0063, kDataPort1},
    {0x0049, kDataPort1}, {0x004B, kDataPort1}, {0x0051, kDataPort1}, {0x0053, kDataPort1},
    {0x0059, kDataPort1}, {0x005B, kDataPort1}, {0x0041, kDataPort2}, {0x0043, kDataPort2},
    {0x0049, kDataPort2}, {0x004B, kDataPort2}, {0x0051, kDataPort2}, {0x0053, kDataPort2},
}};

constexpr std::array<uint16_t, kReverbSlots> kInitialReverb{
    0xB488, 0xA450, 0x9550, 0x84B5, 0x383A, 0x3EB5, 0x72F4, 0x72A4, 0x7254, 0x7204,
    0x7204, 0x7204, 0x4416, 0x4516, 0xA490, 0xA590, 0x842A, 0x852A, 0x842A, 0x852A,
    0x8429, 0x8529, 0x8429, 0x8529, 0x8428, 0x8528, 0x8428, 0x8528,
};

// Slots 0 to 2 are 16 bits wide; 3 to 6 are 32 bits, low half to port 1 and high half to port 2.
constexpr int kFirstWideChorusSlot = 3;
constexpr std::array<Register, kChorusSlots> kChorusRegisters{{
    {0x0069, kDataPort1},
    {0x006C, kDataPort1},
    {0x0063, kDataPort2},
    {0x0029, kDataPort1},
    {0x002A, kDataPort1},
    {0x002D, kDataPort1},
    {0x002E, kDataPort1},
}};

constexpr std::array<uint32_t, kChorusSlots> kInitialChorus{0xE600, 0x03F6, 0xBC2C, 0, 0x006D, 0x8000, 0};

// Registers read before every write sequence; their values are not examined.
constexpr std::array<Register, 3> kProbeRegisters{{
    {0x00E0, kDataPort3},
    {0x003D, kDataPort1},
    {0x003E, kDataPort1},
}};

// The member defaults are the power-on contents, so a freshly constructed object is the reset
// state.
struct EffectRegisterState {
    std::array<uint16_t, kReverbSlots> reverb = kInitialReverb;
    std::array<uint32_t, kChorusSlots> chorus = kInitialChorus;
    uint16_t basePort = kEmu8000Base;
};

EffectRegisterState state;

class RegisterWriter {
public:
    // Constructing a writer already touches the hardware: the probe reads run here, before the
    // first Write.
    explicit RegisterWriter(platform::PortBus& bus) : bus_(bus) {
        state.basePort = kEmu8000Base;
        for (const Register& probe : kProbeRegisters) {
            Select(probe.pointer);
            bus_.In(Port(probe.dataPort));
        }
    }

    void Write(const Register& target, uint16_t value) {
        Select(target.pointer);
        bus_.Out(Port(target.dataPort), value);
    }

    // One pointer selection serves both halves. 0x00018000 sends 0x8000 to the target's port, then
    // 0x0001 to the port two above it, which is kDataPort2 for the wide chorus slots.
    void WriteWide(const Register& target, uint32_t value) {
        Select(target.pointer);
        bus_.Out(Port(target.dataPort), static_cast<uint16_t>(value & 0xFFFF));
        bus_.Out(Port(target.dataPort + 2), static_cast<uint16_t>(value >> 16));
    }

private:
    uint16_t Port(uint16_t offset) const { return static_cast<uint16_t>(state.basePort + offset); }
    void Select(uint16_t pointer) { bus_.Out(Port(kPointerPort), pointer); }

    platform::PortBus& bus_;
};

// Holds the mapper's MIDI output open (when it opens) for the duration of a write sequence; the
// writes go ahead without it.
class MidiOutputDuringWrites {
public:
    MidiOutputDuringWrites() { opened_ = platform::MidiOutOpen(platform::kMidiMapper, &handle_) == 0; }
    ~MidiOutputDuringWrites() {
        if (opened_) {
            platform::MidiOutClose(handle_);
        }
    }
    // A copy would close the same handle a second time.
    MidiOutputDuringWrites(const MidiOutputDuringWrites&) = delete;
    MidiOutputDuringWrites& operator=(const MidiOutputDuringWrites&) = delete;

private:
    uint16_t handle_ = 0;
    bool opened_ = false;
};

// Guards the unchecked array indexing in the store functions; slots come from callers and may be
// negative.
bool InTable(int16_t slot, int size) {
    return slot >= 0 && slot < size;
}
} // namespace

void ResetEffectRegisters() {
    // Drops every stored value in favour of the initial ones; the chip keeps what it has until the
    // next write call.
    state = EffectRegisterState{};
}

uint16_t StoreReverbValue(int16_t slot, uint32_t value) {
    if (!InTable(slot, kReverbSlots)) {
        return 0;
    }
    // Higher bits are dropped: 0x12345 is stored and answered as 0x2345.
    state.reverb[slot] = static_cast<uint16_t>(value & 0xFFFF);
    return state.reverb[slot];
}

uint32_t StoreChorusValue(int16_t slot, uint32_t value) {
    if (!InTable(slot, kChorusSlots)) {
        return 0;
    }
    state.chorus[slot] = slot < kFirstWideChorusSlot ? value & 0xFFFF : value;
    return state.chorus[slot];
}

uint16_t ReverbValue(int slot) {
    // Unlike the store functions, a slot outside the table throws std::out_of_range here.
    return state.reverb.at(slot);
}

uint32_t ChorusValue(int slot) {
    return state.chorus.at(slot);
}

int16_t WriteReverbRegisters(platform::PortBus& bus) {
    // Declared before the writer so that the output is already open during the probe reads and
    // closes only after the last register.
    MidiOutputDuringWrites midi;
    RegisterWriter writer(bus);
    for (int slot = 0; slot < kReverbSlots; ++slot) {
        writer.Write(kReverbRegisters[slot], state.reverb[slot]);
    }
    return 0;
}

int16_t WriteChorusRegisters(platform::PortBus& bus) {
    MidiOutputDuringWrites midi;
    RegisterWriter writer(bus);
    for (int slot = 0; slot < kChorusSlots; ++slot) {
        if (slot < kFirstWideChorusSlot) {
            // The cast loses nothing: StoreChorusValue masks these slots to 16 bits and their
            // initial values fit.
            writer.Write(kChorusRegisters[slot], static_cast<uint16_t>(state.chorus[slot]));
        } else {
            writer.WriteWide(kChorusRegisters[slot], state.chorus[slot]);
        }
    }
    return 0;
}

} // namespace talmiron
