// Modules over the host's dynamic loader, with the classic handle semantics.
#include "platform/modules.h"

#include "platform/paths.h"
#include "platform/src/host_lookup.h"
#include "platform/src/program_folders.h"

#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Error results of LoadLibrary, as the classic loader numbered them.
constexpr ModuleHandle kFileNotFound = 2;
constexpr ModuleHandle kPathNotFound = 3;
constexpr ModuleHandle kInvalidFormat = 11;
constexpr ModuleHandle kLoadFailed = 31;

// A module is an ELF shared object of this process's word size; anything else is the wrong format.
bool LooksLikeSharedObject(const fs::path& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    ElfW(Ehdr) header{};
    const bool complete = read(fd, &header, sizeof header) == static_cast<ssize_t>(sizeof header);
    close(fd);
    constexpr unsigned char kOurClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
    return complete && std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
           header.e_ident[EI_CLASS] == kOurClass && header.e_type == ET_DYN;
}

std::optional<fs::path> FindIn(const fs::path& folder, const std::string& file) {
    auto found = detail::FindEntry(folder, file);
    if (found && detail::IsRegularFile(*found)) {
        return found;
    }
    return std::nullopt;
}

// The folders searched for a name without a path; never the current directory.
std::vector<fs::path> SearchFolders() {
    const fs::path windows = WindowsDirectoryHost();
    std::vector<fs::path> folders = detail::ProgramFolders();
    folders.push_back(detail::FindEntry(windows, "SYSTEM").value_or(windows / "SYSTEM"));
    folders.push_back(windows);
    return folders;
}

class SystemLoader final : public ModuleLoader {
public:
    ModuleHandle LoadLibrary(const char* name) override {
        if (name == nullptr || *name == '\0') {
            return kFileNotFound;
        }
        const std::string moduleName(name);
        const std::string file = SharedObjectNameFor(moduleName);
        std::optional<fs::path> found;
        const auto cut = moduleName.find_last_of("\\/:");
        if (cut != std::string::npos) {
            // A name with a path: its folder is a DOS path (or a host path), the file is mapped.
            // "C:AWEMAN.DLL" and "/libx.so" keep the ":" or "/" that makes their folder a root.
            const bool keepCut = cut == 0 || moduleName[cut] == ':';
            const auto folder = ResolveDosPath(moduleName.substr(0, keepCut ? cut + 1 : cut));
            if (!folder) {
                return kPathNotFound;
            }
            found = FindIn(*folder, file);
        } else {
            for (const auto& folder : SearchFolders()) {
                if ((found = FindIn(folder, file))) {
                    break;
                }
            }
        }
        if (!found) {
            return kFileNotFound;
        }
        if (!LooksLikeSharedObject(*found)) {
            return kInvalidFormat;
        }
        void* library = dlopen(found->c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            return kLoadFailed;
        }
        const auto handle = reinterpret_cast<ModuleHandle>(library);
        std::lock_guard lock(mutex_);
        ++loads_[handle];
        return handle;
    }

    ProcAddress GetProcAddress(ModuleHandle module, const char* entry) override {
        if (entry == nullptr) {
            return nullptr;
        }
        std::lock_guard lock(mutex_);
        if (loads_.count(module) == 0) {
            return nullptr;
        }
        void* symbol = dlsym(reinterpret_cast<void*>(module), entry);
        return reinterpret_cast<ProcAddress>(symbol);
    }

    // Each load is matched by one free; the module goes when its last load is freed. Handles that
    // are not loaded are ignored. The module's own end may free the modules it loaded, so it runs
    // outside the lock, as its start does.
    void FreeLibrary(ModuleHandle module) override {
        {
            std::lock_guard lock(mutex_);
            const auto found = loads_.find(module);
            if (found == loads_.end()) {
                return;
            }
            if (--found->second == 0) {
                loads_.erase(found);
            }
        }
        dlclose(reinterpret_cast<void*>(module));
    }

private:
    std::mutex mutex_;
    std::unordered_map<ModuleHandle, int> loads_;
};

} // namespace

std::string ModuleLoadError(ModuleHandle error) {
    switch (error) {
    case kFileNotFound:
        return "file not found";
    case kPathNotFound:
        return "folder not found";
    case kInvalidFormat:
        return "not a library for this computer";
    default:
        return "it does not load";
    }
}

ModuleLoader& SystemModuleLoader() {
    // Never destroyed: modules may be freed by other libraries' destructors at exit.
    static auto* loader = new SystemLoader;
    return *loader;
}

} // namespace platform
