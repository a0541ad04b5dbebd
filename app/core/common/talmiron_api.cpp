#include "app/core/common/talmiron_api.h"

#include "platform/modules.h"
#include "platform/paths.h"

namespace kestravo {

namespace {

template <typename Function>
bool Resolve(const ExportLookup& lookup, const char* name, Function& member, std::string& missing) {
    member = reinterpret_cast<Function>(lookup(name));
    if (member == nullptr && missing.empty()) {
        missing = name;
    }
    return member != nullptr;
}

} // namespace

std::string BindTalmironExports(const ExportLookup& lookup, TalmironApi& api) {
    std::string missing;
#define KESTRAVO_RESOLVE(name) Resolve(lookup, #name, api.name, missing);
    TALMIRON_EXPORTS(KESTRAVO_RESOLVE)
#undef KESTRAVO_RESOLVE
    if (missing.empty()) {
        return {};
    }
    return "The library TALMIRON has no function " + missing + " ! Please reinstall Kestravo !";
}

TalmironLibrary TalmironLibrary::LoadNextToExecutable() {
    return Load(platform::ProgramDirectoryHost() / "libtalmiron.so");
}

TalmironLibrary TalmironLibrary::Load(const std::filesystem::path& library) {
    TalmironLibrary result;
    platform::ModuleLoader& loader = platform::SystemModuleLoader();
    const platform::ModuleHandle handle = loader.LoadLibrary(library.c_str());
    if (!platform::IsLoadedModule(handle)) {
        result.error_ = "The library TALMIRON could not be loaded from " + library.string() + " (" +
                        platform::ModuleLoadError(handle) + ") ! Please reinstall Kestravo !";
        return result;
    }
    result.handle_ = handle;
    result.error_ = BindTalmironExports(
        [&loader, handle](const char* name) {
            return reinterpret_cast<void*>(loader.GetProcAddress(handle, name));
        },
        result.api_);
    return result;
}

TalmironLibrary::TalmironLibrary(TalmironLibrary&& other) noexcept
    : handle_(other.handle_), api_(other.api_), error_(std::move(other.error_)) {
    other.handle_ = 0;
    other.api_ = {};
}

TalmironLibrary& TalmironLibrary::operator=(TalmironLibrary&& other) noexcept {
    if (this != &other) {
        Release();
        handle_ = other.handle_;
        api_ = other.api_;
        error_ = std::move(other.error_);
        other.handle_ = 0;
        other.api_ = {};
    }
    return *this;
}

TalmironLibrary::~TalmironLibrary() {
    Release();
}

void TalmironLibrary::Release() {
    if (handle_ != 0) {
        platform::SystemModuleLoader().FreeLibrary(handle_);
        handle_ = 0;
    }
}

} // namespace kestravo
