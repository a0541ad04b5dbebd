/*
 * Builds a TalmironApi table whose entries record calls as text and answer from the fields of one
 * FakeTalmiron. The lambdas capture nothing and reach the fake through the pointer live, which
 * Install sets and the destructor clears. Install therefore has to run before the table is used,
 * and installing another fake redirects the tables handed out earlier. Bank and instrument loads,
 * refreshes and clears of a bank and the emulation change go through CardChange, which also runs
 * the test's hook.
 */
#include "tests/app/core/fake_talmiron.h"

#include "platform/paths.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace kestravo::testing {

namespace {

// Not owned. It is null until the first Install and again once the installed fake is destroyed.
FakeTalmiron* live = nullptr;

// Without a live fake the call is dropped, but the entries that read their answer from live still
// need one.
void Record(const std::string& call) {
    if (live != nullptr) {
        live->calls.push_back(call);
    }
}

// Joins the values without blanks, so {144, 60, 100} gives "(144,60,100)", and a test must spell
// its expected calls the same way. A long long holds the 16-bit and unsigned 32-bit arguments
// unchanged, so large data values print as positive decimals.
std::string Args(std::initializer_list<long long> values) {
    std::string text = "(";
    for (long long v : values) {
        // A length of 1 means that only the opening parenthesis is there, so the first value gets
        // no comma.
        text += (text.size() > 1 ? "," : "") + std::to_string(v);
    }
    return text + ")";
}

// Characters that are no hex digits are passed over, so "zB4" gives 11 * 16 + 4 = 180.
uint32_t FakeHex(const char* text) {
    uint32_t value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        const char ch = *c;
        // Stays -1 for a character outside the three ranges, which then leaves the value as it is.
        int digit = -1;
        if (ch >= '0' && ch <= '9')
            digit = ch - '0';
        if (ch >= 'A' && ch <= 'F')
            digit = ch - 'A' + 10;
        if (ch >= 'a' && ch <= 'f')
            digit = ch - 'a' + 10;
        if (digit >= 0)
            value = value * 16 + static_cast<uint32_t>(digit);
    }
    return value;
}

// Copies a name as a manager fills a fixed buffer: a name as long as the buffer gets no terminator.
void CopyName(const std::string& name, char* buffer, uint16_t capacity) {
    // With a capacity of 8, a name of 5 characters is copied and ended at buffer[5], while one of
    // 8 or more fills the buffer to the last byte. The caller has to limit its reading by the
    // capacity.
    const size_t n = std::min<size_t>(name.size(), capacity);
    std::memcpy(buffer, name.data(), n);
    if (n < capacity) {
        buffer[n] = '\0';
    }
}

// The hook runs after the call is recorded and before cardResult is read, so a hook can change
// both the card's contents and the answer to this very call. It gets the same text as the record,
// such as "AWECLEARUSERBANK(3)".
int32_t CardChange(const std::string& call) {
    Record(call);
    // Calling an empty std::function throws, and a test need not set the hook.
    if (live->onCardChange) {
        live->onCardChange(call);
    }
    return live->cardResult;
}

void InstallCard(TalmironApi& api) {
    api.AWEQUERYDRAM = [] {
        Record("AWEQUERYDRAM");
        return live->dram;
    };
    api.AWEQUERYREFUSAL = [] {
        Record("AWEQUERYREFUSAL");
        return live->refusal;
    };
    api.AWEGETUSERBANK = [](int16_t bank, char* name, uint16_t capacity) -> int32_t {
        Record("AWEGETUSERBANK" + Args({bank, capacity}));
        // A bank without an entry reports an empty name. The buffer is filled even when
        // bankNameResult is set to an error.
        const auto found = live->bankNames.find(bank);
        CopyName(found == live->bankNames.end() ? std::string() : found->second, name, capacity);
        return live->bankNameResult;
    };
    api.AWEREFRESHBANK = [](int16_t bank) { return CardChange("AWEREFRESHBANK" + Args({bank})); };
    api.AWECLEARUSERBANK = [](int16_t bank) { return CardChange("AWECLEARUSERBANK" + Args({bank})); };
    api.AWESETEMULATION = [](int16_t emulation) { return CardChange("AWESETEMULATION" + Args({emulation})); };
}

// The setters only record. AWESETFX does not touch effectTypes, so AWEGETFX goes on answering what
// the test configured.
void InstallEffects(TalmironApi& api) {
    api.AWEGETFX = [] {
        Record("AWEGETFX");
        return live->effectTypes;
    };
    api.AWESETFX = [](int16_t reverb, int16_t chorus) -> int32_t {
        Record("AWESETFX" + Args({reverb, chorus}));
        return 0;
    };
    // The answer is cut to 16 bits, so 0x12345678 returns 0x5678, while the record keeps the whole
    // value in decimal. The chorus entry below returns all 32 bits.
    api.AWESETREVERBDATA = [](int16_t slot, uint32_t value) -> uint16_t {
        Record("AWESETREVERBDATA" + Args({slot, value}));
        return static_cast<uint16_t>(value);
    };
    api.AWESETCHORUSDATA = [](int16_t slot, uint32_t value) -> uint32_t {
        Record("AWESETCHORUSDATA" + Args({slot, value}));
        return value;
    };
    api.AWESETSPECIALREVERBFX = []() -> int16_t {
        Record("AWESETSPECIALREVERBFX");
        return 0;
    };
    api.AWESETSPECIALCHORUSFX = []() -> int16_t {
        Record("AWESETSPECIALCHORUSFX");
        return 0;
    };
}

} // namespace

// A fake that was replaced by a later Install must not disconnect its successor, hence the
// comparison.
FakeTalmiron::~FakeTalmiron() {
    if (live == this) {
        live = nullptr;
    }
}

// Matches the whole text, arguments included.
bool FakeTalmiron::Called(const std::string& call) const {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// rfind with position 0 can match only at the start. The prefix "AWEMIDI" also counts AWEMIDISEND
// calls; "AWEMIDI(" keeps them apart.
int FakeTalmiron::CallsStartingWith(const std::string& prefix) const {
    return static_cast<int>(std::count_if(
        calls.begin(), calls.end(), [&](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
}

// The table must not be used after this fake is gone. Installing the same fake again keeps the
// calls recorded so far.
TalmironApi FakeTalmiron::Install() {
    live = this;
    TalmironApi api;
    api.AWETESTMANAGER = [] {
        Record("AWETESTMANAGER");
        return live->managerResult;
    };
    api.AWETESTDRIVER = [] {
        Record("AWETESTDRIVER");
        return live->driverResult;
    };
    api.AWEREGISTERHANDLE = [](uint16_t window, int16_t set) -> uint16_t {
        Record("AWEREGISTERHANDLE" + Args({window, set}));
        return 1;
    };
    api.AWEMIDI = [](int16_t on) -> int16_t {
        Record("AWEMIDI" + Args({on}));
        // midiOpenResult governs opening only; closing, with 0, answers 1.
        return on != 0 ? live->midiOpenResult : 1;
    };
    api.AWEUTILHEX = [](const char* text) { return FakeHex(text); };
    api.AWEGETDROPPEDFILE = [](uint16_t drop, char* file, uint16_t capacity) {
        Record("AWEGETDROPPEDFILE" + Args({drop, capacity}));
        // One byte is kept for the terminator, so a long path is cut where CopyName would leave
        // the text open: a capacity of 8 takes 7 characters.
        const size_t n = std::min<size_t>(live->droppedFile.size(), capacity - 1);
        std::memcpy(file, live->droppedFile.data(), n);
        file[n] = '\0';
    };
    api.AWEGETSBKINSTRUMENTS = [](const char* file, uint8_t* buffer, uint32_t capacity) -> uint32_t {
        Record("AWEGETSBKINSTRUMENTS(" + std::string(file) + "," + std::to_string(capacity) + ")");
        const auto found = live->presetHeaders.find(file);
        if (found == live->presetHeaders.end()) {
            return 1;
        }
        const std::vector<uint8_t>& data = found->second;
        if (!data.empty()) { // an empty vector's data() may be null, which memcpy must never get
            std::memcpy(buffer, data.data(), std::min<size_t>(data.size(), capacity));
        }
        // When the data does not fit, the buffer holds its first part and the answer is 5, so the
        // caller has to ask again with a larger one.
        return data.size() > capacity ? 5 : 0;
    };
    api.AWETESTWAVEFILE = [](const char* file, int16_t mode) -> int16_t {
        // Leaves no record, so probing for modes does not show in calls. A path that is not listed
        // accepts no mode.
        const auto found = live->wavModes.find(file);
        return found != live->wavModes.end() &&
               std::find(found->second.begin(), found->second.end(), mode) != found->second.end();
    };
    api.AWEGETUSERINSTRUMENT = [](int16_t bank, int16_t instrument, char* name,
                                  uint16_t capacity) -> int32_t {
        Record("AWEGETUSERINSTRUMENT" + Args({bank, instrument, capacity}));
        // Looked up before the name: a listed slot returns its result at once and leaves the name
        // buffer untouched.
        const auto failing = live->slotResults.find({bank, instrument});
        if (failing != live->slotResults.end()) {
            return failing->second;
        }
        const auto found = live->slotNames.find({bank, instrument});
        CopyName(found == live->slotNames.end() ? std::string() : found->second, name, capacity);
        return 0;
    };
    // Does not go through CardChange, so neither the hook nor cardResult plays a part.
    api.AWEREFRESHINSTRUMENT = [](int16_t bank, int16_t instrument) -> int32_t {
        Record("AWEREFRESHINSTRUMENT" + Args({bank, instrument}));
        return 0;
    };
    api.AWELOADUSERBANK = [](int16_t bank, const char* path) {
        return CardChange("AWELOADUSERBANK(" + std::to_string(bank) + "," + std::string(path) + ")");
    };
    api.AWEMIDISEND = [](int16_t status, int16_t data1, int16_t data2) -> int16_t {
        Record("AWEMIDISEND" + Args({status, data1, data2}));
        return 1;
    };
    // As TALMIRON reads a text for the application: the byte at the position, 0 for no text.
    api.AWEUTILGETCHAR = [](const char* text, uint16_t position) -> uint16_t {
        // The cast keeps bytes above 127 in the range 128 to 255 instead of extending their sign.
        return text == nullptr ? 0 : static_cast<uint8_t>(text[position]);
    };
    api.AWELOADUSERINSTRUMENT = [](int16_t bank, int16_t instrument, const char* path, int16_t source) {
        return CardChange("AWELOADUSERINSTRUMENT(" + std::to_string(bank) + "," + std::to_string(instrument) +
                          "," + std::string(path) + "," + std::to_string(source) + ")");
    };
    api.AWESETGENTABLE = [](int16_t id, int16_t value) { Record("AWESETGENTABLE" + Args({id, value})); };
    api.AWEWRITESBK = [](const char* outFile, const char* wavFile, const char* presetName,
                         int16_t mode) -> int16_t {
        // The output path is left out of the record and kept in writtenSbkFiles, so a test can
        // match the call without knowing the name.
        Record("AWEWRITESBK(" + std::string(wavFile) + "," + presetName + "," + std::to_string(mode) + ")");
        live->writtenSbkFiles.push_back(outFile);
        if (auto host = platform::HostPathForWrite(outFile)) {
            // The temporary stream closes at the end of the statement, so the four bytes are in
            // the file before the call returns.
            std::ofstream(*host, std::ios::binary) << "RIFF";
        }
        return 0;
    };
    api.AWEWRITESF2 = [](const char* outFile, const char* bankName, const AWESF2PRESET* presets,
                         uint16_t count, int16_t* results) -> int16_t {
        std::string call = "AWEWRITESF2(" + std::string(outFile) + "," + bankName;
        for (uint16_t i = 0; i < count; ++i) {
            // Bank 0, program 5, preset 3 and the name Pad give ",[0:5 3 Pad]"; a sound name adds
            // " sounds " and that name before the bracket.
            call += ",[" + std::to_string(presets[i].bank) + ":" + std::to_string(presets[i].program) + " " +
                    std::to_string(presets[i].preset) + " " + presets[i].name +
                    (presets[i].soundName != nullptr ? std::string(" sounds ") + presets[i].soundName : "") +
                    "]";
            results[i] = live->sf2PresetResult;
        }
        Record(call + ")");
        return live->sf2Result;
    };
    api.AWECHECKMIDIDATA = [](uint32_t message, uint16_t* note, uint16_t* velocity) -> int16_t {
        Record("AWECHECKMIDIDATA" + Args({message}));
        // Without a note-on the caller's note and velocity stay untouched. Otherwise they come
        // from the configured fields and not from the message.
        if (!live->midiIsNoteOn) {
            return 0;
        }
        *note = live->midiNote;
        *velocity = live->midiVelocity;
        return 1;
    };
    InstallCard(api);
    InstallEffects(api);
    return api;
}

} // namespace kestravo::testing
