#include "fake_talmiron.h"

#include <algorithm>
#include <cstring>

namespace kestravo::testing {

namespace {

FakeTalmiron* live = nullptr;

void Record(const std::string& call) {
    if (live != nullptr) {
        live->calls.push_back(call);
    }
}

std::string Args(std::initializer_list<long long> values) {
    std::string text = "(";
    for (long long v : values) {
        text += (text.size() > 1 ? "," : "") + std::to_string(v);
    }
    return text + ")";
}

uint32_t FakeHex(const char* text) {
    uint32_t value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        const char ch = *c;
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

} // namespace

FakeTalmiron::~FakeTalmiron() {
    if (live == this) {
        live = nullptr;
    }
}

bool FakeTalmiron::Called(const std::string& call) const {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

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
        return on != 0 ? live->midiOpenResult : 1;
    };
    api.AWEUTILHEX = [](const char* text) { return FakeHex(text); };
    api.AWEGETDROPPEDFILE = [](uint16_t drop, char* file, uint16_t capacity) {
        Record("AWEGETDROPPEDFILE" + Args({drop, capacity}));
        const size_t n = std::min<size_t>(live->droppedFile.size(), capacity - 1);
        std::memcpy(file, live->droppedFile.data(), n);
        file[n] = '\0';
    };
    api.AWECHECKMIDIDATA = [](uint32_t message, uint16_t* note, uint16_t* velocity) -> int16_t {
        Record("AWECHECKMIDIDATA" + Args({message}));
        if (!live->midiIsNoteOn) {
            return 0;
        }
        *note = live->midiNote;
        *velocity = live->midiVelocity;
        return 1;
    };
    return api;
}

} // namespace kestravo::testing
