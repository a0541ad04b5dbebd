#include "memory_fonts.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace card::synth {

namespace {

constexpr const char* kNamePrefix = "kestravo-memory-font:";

// The name and image a load on this thread is opening, both held by its MemoryFontName: FluidSynth
// opens a font within the call that loads it, on the caller's thread. Plain pointers, so the thread
// keeps nothing that would pin the card library in memory.
struct PendingImage {
    const std::string* name = nullptr;
    const FontImage* image = nullptr;
};

thread_local PendingImage pending;
uint64_t nextName = 1;
std::mutex nameMutex;

struct OpenImage {
    FontImage image;
    fluid_long_long_t position = 0;
};

void* Open(const char* name) {
    if (name == nullptr || pending.name == nullptr || *pending.name != name) {
        return nullptr;
    }
    return new OpenImage{*pending.image};
}

// FluidSynth wants every byte it asks for: a read past the end reads nothing and fails.
int Read(void* buffer, fluid_long_long_t count, void* handle) {
    auto* open = static_cast<OpenImage*>(handle);
    const auto size = static_cast<fluid_long_long_t>(open->image->size());
    if (count < 0 || count > size - open->position) {
        return FLUID_FAILED;
    }
    std::memcpy(buffer, open->image->data() + open->position, static_cast<size_t>(count));
    open->position += count;
    return FLUID_OK;
}

int Seek(void* handle, fluid_long_long_t offset, int origin) {
    auto* open = static_cast<OpenImage*>(handle);
    const auto size = static_cast<fluid_long_long_t>(open->image->size());
    const fluid_long_long_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? open->position : size;
    if (origin != SEEK_SET && origin != SEEK_CUR && origin != SEEK_END) {
        return FLUID_FAILED;
    }
    if (offset < -base || offset > size - base) {
        return FLUID_FAILED;
    }
    open->position = base + offset;
    return FLUID_OK;
}

fluid_long_long_t Tell(void* handle) {
    return static_cast<OpenImage*>(handle)->position;
}

int Close(void* handle) {
    delete static_cast<OpenImage*>(handle);
    return FLUID_OK;
}

} // namespace

void AddMemoryFontLoader(fluid_synth_t* synth, fluid_settings_t* settings) {
    fluid_sfloader_t* loader = new_fluid_defsfloader(settings);
    if (loader == nullptr) {
        return;
    }
    fluid_sfloader_set_callbacks(loader, Open, Read, Seek, Tell, Close);
    fluid_synth_add_sfloader(synth, loader);
}

MemoryFontName::MemoryFontName(FontImage image) {
    {
        std::lock_guard lock(nameMutex);
        name_ = kNamePrefix + std::to_string(nextName++);
    }
    image_ = std::move(image);
    pending = PendingImage{&name_, &image_};
}

MemoryFontName::~MemoryFontName() {
    pending = PendingImage{};
}

} // namespace card::synth
