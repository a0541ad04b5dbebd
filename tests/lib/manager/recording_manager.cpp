/*
 * Takes the place of the real modules when the tests run the library and logs what it is asked. A
 * caller that goes through LoadLibrary and GetProcAddress receives a plain function pointer, and
 * the static functions behind it reach the object through the file-wide active pointer, which the
 * constructor sets and the destructor clears. Handle copies the records into the log first and
 * runs the scripted answer afterwards, so the log shows the request and not the reply.
 */
#include "tests/lib/manager/recording_manager.h"

#include <cstring>
#include <stdexcept>

namespace synthtest {

using namespace manager_protocol;

namespace {
// A plain function pointer carries no object, so the static entries find theirs here. That allows
// one live instance at a time: a second constructor would take the pointer over.
RecordingManager* active = nullptr;

bool CarriesPath(uint16_t message) {
    return message == kLoadBank || message == kLoadInstrument;
}
} // namespace

RecordingManager::RecordingManager() {
    active = this;
}

RecordingManager::~RecordingManager() {
    active = nullptr;
}

void RecordingManager::AnswerWith(uint16_t message, int32_t result) {
    answers[message] = [result](intptr_t, intptr_t) { return result; };
}

std::vector<uint16_t> RecordingManager::Messages() const {
    std::vector<uint16_t> messages;
    for (const ManagerCall& call : calls) {
        messages.push_back(call.message);
    }
    return messages;
}

std::vector<ManagerCall> RecordingManager::Requests() const {
    std::vector<ManagerCall> requests;
    for (const ManagerCall& call : calls) {
        if (call.message != kConnect && call.message != kClose) {
            requests.push_back(call);
        }
    }
    return requests;
}

platform::ModuleHandle RecordingManager::LoadLibrary(const char* name) {
    loaded.push_back(name);
    if (std::string(name) == kModuleName) {
        return managerHandle;
    }
    // The driver file is matched by name whatever driverHandle holds; its default of 2 equals the
    // answer for an unknown name.
    if (std::string(name) == "Pentorix.drv") {
        return driverHandle;
    }
    return 2;
}

platform::ProcAddress RecordingManager::GetProcAddress(platform::ModuleHandle module, const char* entry) {
    lookedUp.push_back(entry);
    if (module == managerHandle && managerHasEntry && std::string(entry) == kEntryName) {
        return reinterpret_cast<platform::ProcAddress>(&RecordingManager::Entry);
    }
    // DriverEntry dereferences driverAnswer, so its address is handed out only while the optional
    // holds a value.
    if (module == driverHandle && driverAnswer && std::string(entry) == "IsDriverLoaded") {
        return reinterpret_cast<platform::ProcAddress>(&RecordingManager::DriverEntry);
    }
    return nullptr;
}

void RecordingManager::FreeLibrary(platform::ModuleHandle module) {
    freed.push_back(module);
}

int32_t RecordingManager::Entry(uint32_t connection, uint16_t message, intptr_t param1, intptr_t param2) {
    if (active == nullptr) {
        throw std::logic_error("manager entry called without a recording manager");
    }
    return active->Handle(connection, message, param1, param2);
}

int16_t RecordingManager::DriverEntry() {
    return *active->driverAnswer;
}

int32_t RecordingManager::Handle(uint32_t connection, uint16_t message, intptr_t param1, intptr_t param2) {
    ManagerCall call{connection, message, param1, param2, {}, {}, {}, {}};
    switch (message) {
    case kQueryBankZero:
        call.string = At<ManagerStringRecord>(param1);
        break;
    case kLoadBank:
    case kQueryUserBank:
        call.string = At<ManagerStringRecord>(param2);
        break;
    case kLoadInstrument:
    case kQueryInstrument:
        call.slot = At<ManagerInstrumentRecord>(param1);
        call.string = At<ManagerStringRecord>(param2);
        break;
    case kGetEffects:
    case kSetEffects:
        call.effects = At<ManagerEffectsRecord>(param1);
        break;
    default:
        break;
    }
    // The copied record still points at the caller's text, which may be gone when a test reads the
    // log, so the characters are copied too. The length bounds the copy, not a terminator.
    if (CarriesPath(message) && call.string && call.string->text != nullptr) {
        call.path.assign(call.string->text, call.string->length);
    }
    // Logged before the answer runs, because an answer such as one using FillName overwrites the
    // same records.
    calls.push_back(call);
    if (message == kConnect) {
        At<uint32_t>(param1) = kConnection;
    }
    const auto answer = answers.find(message);
    return answer != answers.end() ? answer->second(param1, param2) : 0;
}

void FillName(intptr_t stringRecord, const std::string& name, uint32_t index, uint16_t emulation) {
    auto& record = At<ManagerStringRecord>(stringRecord);
    // strncpy pads a short name with zeros up to the length, but a name that fills the length gets
    // no terminator.
    std::strncpy(record.text, name.c_str(), record.length);
    record.index = index;
    record.emulation = emulation;
}

} // namespace synthtest
