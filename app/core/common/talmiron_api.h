#pragma once
// The exports of libtalmiron.so as a table of function pointers, bound by name when the program
// starts. Tests fill the table with fakes.
#include "platform/modules.h"
#include "talmiron.h"

#include <filesystem>
#include <functional>
#include <string>

namespace kestravo {

struct TalmironApi {
    decltype(&::AWEGETSBKINSTRUMENTS) AWEGETSBKINSTRUMENTS = nullptr;
    decltype(&::AWEGETSBKINFO) AWEGETSBKINFO = nullptr;
    decltype(&::AWETESTWAVEFILE) AWETESTWAVEFILE = nullptr;
    decltype(&::AWESETGENTABLE) AWESETGENTABLE = nullptr;
    decltype(&::AWEWRITESBK) AWEWRITESBK = nullptr;
    decltype(&::AWEWRITESF2) AWEWRITESF2 = nullptr;
    decltype(&::AWETESTMANAGER) AWETESTMANAGER = nullptr;
    decltype(&::AWETESTDRIVER) AWETESTDRIVER = nullptr;
    decltype(&::WEP) WEP = nullptr;
    decltype(&::AWEQUERYDRAM) AWEQUERYDRAM = nullptr;
    decltype(&::AWEGETUSERINSTRUMENT) AWEGETUSERINSTRUMENT = nullptr;
    decltype(&::AWEGETUSERBANK) AWEGETUSERBANK = nullptr;
    decltype(&::AWELOADUSERINSTRUMENT) AWELOADUSERINSTRUMENT = nullptr;
    decltype(&::AWELOADUSERBANK) AWELOADUSERBANK = nullptr;
    decltype(&::AWEREFRESHBANK) AWEREFRESHBANK = nullptr;
    decltype(&::AWEREFRESHINSTRUMENT) AWEREFRESHINSTRUMENT = nullptr;
    decltype(&::AWECLEARUSERBANK) AWECLEARUSERBANK = nullptr;
    decltype(&::AWESETEMULATION) AWESETEMULATION = nullptr;
    decltype(&::AWEGETFX) AWEGETFX = nullptr;
    decltype(&::AWESETFX) AWESETFX = nullptr;
    decltype(&::AWESETREVERBDATA) AWESETREVERBDATA = nullptr;
    decltype(&::AWESETCHORUSDATA) AWESETCHORUSDATA = nullptr;
    decltype(&::AWESETSPECIALREVERBFX) AWESETSPECIALREVERBFX = nullptr;
    decltype(&::AWESETSPECIALCHORUSFX) AWESETSPECIALCHORUSFX = nullptr;
    decltype(&::AWEREGISTERHANDLE) AWEREGISTERHANDLE = nullptr;
    decltype(&::AWEMIDI) AWEMIDI = nullptr;
    decltype(&::AWEMIDISEND) AWEMIDISEND = nullptr;
    decltype(&::AWECHECKMIDIDATA) AWECHECKMIDIDATA = nullptr;
    decltype(&::AWENOTIFYLOADBANK) AWENOTIFYLOADBANK = nullptr;
    decltype(&::AWEPLAYMIDI) AWEPLAYMIDI = nullptr;
    decltype(&::AWESTOPMIDI) AWESTOPMIDI = nullptr;
    decltype(&::AWEGETDROPPEDFILE) AWEGETDROPPEDFILE = nullptr;
    decltype(&::AWEUTILHEX) AWEUTILHEX = nullptr;
    decltype(&::AWEUTILGETCHAR) AWEUTILGETCHAR = nullptr;
};

// Finds one export by its name; nullptr when the library has none of that name.
using ExportLookup = std::function<void*(const char* name)>;

// Fills every member of `api` through `lookup`. Returns "" when all were found, otherwise the
// message for the user naming the first missing export.
std::string BindTalmironExports(const ExportLookup& lookup, TalmironApi& api);

// The loaded library, through the platform's module loader. It stays loaded while this object lives
// (TALMIRON releases the manager when it is unloaded).
class TalmironLibrary {
public:
    // Loads libtalmiron.so from the program's folder (the running executable's, or the library
    // folder of an installed copy).
    static TalmironLibrary LoadNextToExecutable();
    static TalmironLibrary Load(const std::filesystem::path& library);

    TalmironLibrary(TalmironLibrary&& other) noexcept;
    TalmironLibrary& operator=(TalmironLibrary&& other) noexcept;
    TalmironLibrary(const TalmironLibrary&) = delete;
    TalmironLibrary& operator=(const TalmironLibrary&) = delete;
    ~TalmironLibrary();

    bool ok() const { return error_.empty(); }
    // The message to show the user when the library or one of its exports is missing.
    const std::string& error() const { return error_; }
    const TalmironApi& api() const { return api_; }

private:
    TalmironLibrary() = default;
    void Release();
    platform::ModuleHandle handle_ = 0;
    TalmironApi api_;
    std::string error_;
};

} // namespace kestravo
