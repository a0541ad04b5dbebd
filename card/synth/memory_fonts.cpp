#include "card/synth/memory_fonts.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unistd.h>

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

// An open font: the pieces of an image with the read position, or the taken file (read from its
// start, as FluidSynth opens a font once for its load).
struct OpenFont {
    std::shared_ptr<const FontPieces> pieces;
    std::vector<fluid_long_long_t> starts; // of each piece
    FontFile file;                         // a whole file, no pieces
    fluid_long_long_t size = 0;
    fluid_long_long_t position = 0;
};

void* Open(const char* name) {
    if (name == nullptr || pending.name == nullptr || *pending.name != name) {
        return nullptr;
    }
    const FontBytes& bytes = *pending.bytes;
    auto* open = new OpenFont;
    if (bytes.image != nullptr) {
        auto single = std::make_shared<FontPieces>();
        single->pieces = {{FontPiece::From::Memory, *bytes.image, 0, bytes.image->size()}};
        single->owner = bytes.image;
        open->pieces = std::move(single);
    } else if (bytes.pieces != nullptr) {
        open->pieces = bytes.pieces;
    } else {
        open->file = bytes.file;
        if (open->file == nullptr || std::fseek(open->file.get(), 0, SEEK_SET) != 0) {
            delete open;
            return nullptr;
        }
        return open;
    }
    for (const FontPiece& piece : open->pieces->pieces) {
        open->starts.push_back(open->size);
        open->size += static_cast<fluid_long_long_t>(piece.size);
    }
    return open;
}

// Reads the piece's bytes from `from` on; false when the file cannot give them.
bool ReadPiece(const FontPieces& pieces, const FontPiece& piece, uint64_t from, uint8_t* out, size_t count) {
    switch (piece.from) {
    case FontPiece::From::Memory:
        std::memcpy(out, piece.bytes.data() + from, count);
        return true;
    case FontPiece::From::Zeros:
        std::memset(out, 0, count);
        return true;
    case FontPiece::From::File:
        while (count > 0) {
            const ssize_t got = pread(fileno(pieces.file.get()), out, count,
                                      static_cast<off_t>(piece.fileOffset + from));
            if (got <= 0) {
                return false;
            }
            out += got;
            from += static_cast<uint64_t>(got);
            count -= static_cast<size_t>(got);
        }
        return true;
    }
    return false;
}

// FluidSynth wants every byte it asks for: a read past the end reads nothing and fails.
int Read(void* buffer, fluid_long_long_t count, void* handle) {
    auto* open = static_cast<OpenFont*>(handle);
    if (count < 0) {
        return FLUID_FAILED;
    }
    if (open->pieces == nullptr) {
        const auto wanted = static_cast<size_t>(count);
        return std::fread(buffer, 1, wanted, open->file.get()) == wanted ? FLUID_OK : FLUID_FAILED;
    }
    if (count > open->size - open->position) {
        return FLUID_FAILED;
    }
    auto* out = static_cast<uint8_t*>(buffer);
    // The piece that holds the position: the last one starting at or before it.
    auto piece = static_cast<size_t>(std::upper_bound(open->starts.begin(), open->starts.end(), open->position) -
                                     open->starts.begin()) -
                 1;
    while (count > 0 && piece < open->starts.size()) {
        const FontPiece& at = open->pieces->pieces[piece];
        const fluid_long_long_t from = open->position - open->starts[piece];
        const fluid_long_long_t take = std::min(count, static_cast<fluid_long_long_t>(at.size) - from);
        if (!ReadPiece(*open->pieces, at, static_cast<uint64_t>(from), out, static_cast<size_t>(take))) {
            return FLUID_FAILED;
        }
        out += take;
        open->position += take;
        count -= take;
        ++piece;
    }
    return count == 0 ? FLUID_OK : FLUID_FAILED;
}

int Seek(void* handle, fluid_long_long_t offset, int origin) {
    auto* open = static_cast<OpenFont*>(handle);
    if (origin != SEEK_SET && origin != SEEK_CUR && origin != SEEK_END) {
        return FLUID_FAILED;
    }
    if (open->pieces == nullptr) {
        return fseeko(open->file.get(), static_cast<off_t>(offset), origin) == 0 ? FLUID_OK : FLUID_FAILED;
    }
    const fluid_long_long_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? open->position : open->size;
    if (offset < -base || offset > open->size - base) {
        return FLUID_FAILED;
    }
    open->position = base + offset;
    return FLUID_OK;
}

fluid_long_long_t Tell(void* handle) {
    auto* open = static_cast<OpenFont*>(handle);
    return open->pieces == nullptr ? static_cast<fluid_long_long_t>(ftello(open->file.get())) : open->position;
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
