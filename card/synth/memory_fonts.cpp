#include "memory_fonts.h"

#include <cstring>
#include <mutex>

namespace card::synth {

namespace {

constexpr const char* kNamePrefix = "kestravo-memory-font:";

// The name and font a load on this thread is opening, both held by its MemoryFontName: FluidSynth
// opens a font within the call that loads it, on the caller's thread. Plain pointers, so the thread
// keeps nothing that would pin the card library in memory.
struct PendingFont {
    const std::string* name = nullptr;
    const FontBytes* bytes = nullptr;
};

thread_local PendingFont pending;
uint64_t nextName = 1;
std::mutex nameMutex;

// An open font: an image with its read position, or the taken file (read from its start).
struct OpenFont {
    FontImage image;
    FontFile file;
    fluid_long_long_t position = 0;
};

void* Open(const char* name) {
    if (name == nullptr || pending.name == nullptr || *pending.name != name) {
        return nullptr;
    }
    auto* open = new OpenFont{pending.bytes->image, pending.bytes->file, 0};
    if (open->image == nullptr && open->file != nullptr && std::fseek(open->file.get(), 0, SEEK_SET) != 0) {
        delete open;
        return nullptr;
    }
    return open;
}

// FluidSynth wants every byte it asks for: a read past the end reads nothing and fails.
int Read(void* buffer, fluid_long_long_t count, void* handle) {
    auto* open = static_cast<OpenFont*>(handle);
    if (count < 0) {
        return FLUID_FAILED;
    }
    if (open->image == nullptr) {
        const auto wanted = static_cast<size_t>(count);
        return std::fread(buffer, 1, wanted, open->file.get()) == wanted ? FLUID_OK : FLUID_FAILED;
    }
    const auto size = static_cast<fluid_long_long_t>(open->image->size());
    if (count > size - open->position) {
        return FLUID_FAILED;
    }
    std::memcpy(buffer, open->image->data() + open->position, static_cast<size_t>(count));
    open->position += count;
    return FLUID_OK;
}

int Seek(void* handle, fluid_long_long_t offset, int origin) {
    auto* open = static_cast<OpenFont*>(handle);
    if (origin != SEEK_SET && origin != SEEK_CUR && origin != SEEK_END) {
        return FLUID_FAILED;
    }
    if (open->image == nullptr) {
        return fseeko(open->file.get(), static_cast<off_t>(offset), origin) == 0 ? FLUID_OK : FLUID_FAILED;
    }
    const auto size = static_cast<fluid_long_long_t>(open->image->size());
    const fluid_long_long_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? open->position : size;
    if (offset < -base || offset > size - base) {
        return FLUID_FAILED;
    }
    open->position = base + offset;
    return FLUID_OK;
}

fluid_long_long_t Tell(void* handle) {
    auto* open = static_cast<OpenFont*>(handle);
    return open->image == nullptr ? static_cast<fluid_long_long_t>(ftello(open->file.get())) : open->position;
}

int Close(void* handle) {
    delete static_cast<OpenFont*>(handle);
    return FLUID_OK;
}

} // namespace

FontFile OpenFontFile(const char* hostPath) {
    std::FILE* file = std::fopen(hostPath, "rb");
    return file == nullptr ? nullptr : FontFile(file, [](std::FILE* open) { std::fclose(open); });
}

void AddMemoryFontLoader(fluid_synth_t* synth, fluid_settings_t* settings) {
    fluid_sfloader_t* loader = new_fluid_defsfloader(settings);
    if (loader == nullptr) {
        return;
    }
    fluid_sfloader_set_callbacks(loader, Open, Read, Seek, Tell, Close);
    fluid_synth_add_sfloader(synth, loader);
}

MemoryFontName::MemoryFontName(FontBytes bytes) {
    {
        std::lock_guard lock(nameMutex);
        name_ = kNamePrefix + std::to_string(nextName++);
    }
    bytes_ = std::move(bytes);
    pending = PendingFont{&name_, &bytes_};
}

MemoryFontName::~MemoryFontName() {
    pending = PendingFont{};
}

} // namespace card::synth
