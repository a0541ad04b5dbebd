#pragma once
// A scripted stand-in for the manager module and the SysEx driver file, handed to TALMIRON as its
// module loader: it logs every call of the manager entry with its message, parameters and the
// records' contents at the time of the call, and answers from a script.
#include "lib/manager/protocol/manager_protocol.h"
#include "platform/modules.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace synthtest {

struct ManagerCall {
    uint32_t connection = 0;
    uint16_t message = 0;
    intptr_t param1 = 0;
    intptr_t param2 = 0;
    // Filled for the messages that carry these records.
    std::optional<manager_protocol::ManagerStringRecord> string;
    std::string path; // the text of a string record that hands over a path (908, 911)
    std::optional<manager_protocol::ManagerInstrumentRecord> slot;
    std::optional<manager_protocol::ManagerEffectsRecord> effects;
};

class RecordingManager final : public platform::ModuleLoader {
public:
    static constexpr platform::ModuleHandle kManagerHandle = 0x100;
    static constexpr platform::ModuleHandle kDriverHandle = 0x200;
    static constexpr uint32_t kConnection = 77;

    RecordingManager();
    ~RecordingManager() override;

    // Script. An answer fills the records and returns the result; messages without one answer 0.
    using Answer = std::function<int32_t(intptr_t param1, intptr_t param2)>;
    std::map<uint16_t, Answer> answers;
    platform::ModuleHandle managerHandle = kManagerHandle; // what LoadLibrary("AWEMAN.DLL") returns
    bool managerHasEntry = true;
    platform::ModuleHandle driverHandle = 2; // no driver file unless a test says so
    std::optional<int16_t> driverAnswer;     // nullopt: the driver file has no "IsDriverLoaded"

    void AnswerWith(uint16_t message, int32_t result);

    // Log.
    std::vector<ManagerCall> calls;
    std::vector<std::string> loaded;
    std::vector<std::string> lookedUp;
    std::vector<platform::ModuleHandle> freed;
    std::vector<uint16_t> Messages() const;
    // The calls between connect and close, without them.
    std::vector<ManagerCall> Requests() const;

    platform::ModuleHandle LoadLibrary(const char* name) override;
    platform::ProcAddress GetProcAddress(platform::ModuleHandle module, const char* entry) override;
    void FreeLibrary(platform::ModuleHandle module) override;

private:
    static int32_t Entry(uint32_t connection, uint16_t message, intptr_t param1, intptr_t param2);
    static int16_t DriverEntry();
    int32_t Handle(uint32_t connection, uint16_t message, intptr_t param1, intptr_t param2);
};

// Typed access to the records behind the parameters.
template <typename Record> Record& At(intptr_t address) {
    return *reinterpret_cast<Record*>(address);
}
void FillName(intptr_t stringRecord, const std::string& name, uint32_t index = 0, uint16_t emulation = 0);

} // namespace synthtest
