#include "talmiron_api.h"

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
#define KESTRAVO_RESOLVE(name) Resolve(lookup, #name, api.name, missing)
    KESTRAVO_RESOLVE(AWEGETSBKINSTRUMENTS);
    KESTRAVO_RESOLVE(AWEGETSBKINFO);
    KESTRAVO_RESOLVE(AWETESTWAVEFILE);
    KESTRAVO_RESOLVE(AWESETGENTABLE);
    KESTRAVO_RESOLVE(AWEWRITESBK);
    KESTRAVO_RESOLVE(AWEWRITESF2);
    KESTRAVO_RESOLVE(AWETESTMANAGER);
    KESTRAVO_RESOLVE(AWETESTDRIVER);
    KESTRAVO_RESOLVE(WEP);
    KESTRAVO_RESOLVE(AWEQUERYDRAM);
    KESTRAVO_RESOLVE(AWEGETUSERINSTRUMENT);
    KESTRAVO_RESOLVE(AWEGETUSERBANK);
    KESTRAVO_RESOLVE(AWELOADUSERINSTRUMENT);
    KESTRAVO_RESOLVE(AWELOADUSERBANK);
    KESTRAVO_RESOLVE(AWEREFRESHBANK);
    KESTRAVO_RESOLVE(AWEREFRESHINSTRUMENT);
    KESTRAVO_RESOLVE(AWECLEARUSERBANK);
    KESTRAVO_RESOLVE(AWESETEMULATION);
    KESTRAVO_RESOLVE(AWEGETFX);
    KESTRAVO_RESOLVE(AWESETFX);
    KESTRAVO_RESOLVE(AWESETREVERBDATA);
    KESTRAVO_RESOLVE(AWESETCHORUSDATA);
    KESTRAVO_RESOLVE(AWESETSPECIALREVERBFX);
    KESTRAVO_RESOLVE(AWESETSPECIALCHORUSFX);
    KESTRAVO_RESOLVE(AWEREGISTERHANDLE);
    KESTRAVO_RESOLVE(AWEMIDI);
    KESTRAVO_RESOLVE(AWEMIDISEND);
    KESTRAVO_RESOLVE(AWECHECKMIDIDATA);
    KESTRAVO_RESOLVE(AWENOTIFYLOADBANK);
    KESTRAVO_RESOLVE(AWEPLAYMIDI);
    KESTRAVO_RESOLVE(AWESTOPMIDI);
    KESTRAVO_RESOLVE(AWEGETDROPPEDFILE);
    KESTRAVO_RESOLVE(AWEUTILHEX);
    KESTRAVO_RESOLVE(AWEUTILGETCHAR);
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
