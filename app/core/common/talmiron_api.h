#pragma once
// The exports of libtalmiron.so as a table of function pointers, bound by name when the program
// starts. Tests fill the table with fakes.
#include "lib/exports/talmiron.h"
#include "platform/modules.h"
#include "talmiron_exports.h"

#include <filesystem>
#include <functional>
#include <string>

namespace kestravo {

struct TalmironApi {
#define KESTRAVO_EXPORT_MEMBER(name) decltype(&::name) name = nullptr;
    TALMIRON_EXPORTS(KESTRAVO_EXPORT_MEMBER)
#undef KESTRAVO_EXPORT_MEMBER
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
