#pragma once
// The records of an SBK file's "pdta" list, each with its little-endian layout.
#include "lib/soundfont/format/little_endian.h"

#include <array>
#include <string>
#include <string_view>

namespace soundfont {

// A 20-byte name field: zero-padded; a name of exactly 20 characters has no terminating zero.
struct NameField {
    std::array<uint8_t, 20> bytes{};

    static NameField Of(std::string_view text); // cut to 20 characters
    std::string Text() const;                   // up to the first zero byte
};

// 38 bytes.
struct PresetHeader {
    static constexpr size_t kSize = 38;
    NameField name;
    uint16_t preset = 0;
    uint16_t bank = 0;
    uint16_t bagIndex = 0;
    uint32_t library = 0;
    uint32_t genre = 0;
    uint32_t morphology = 0;

    void WriteTo(LittleEndianWriter& out) const;
    static PresetHeader ReadFrom(LittleEndianReader& in);
};

// 4 bytes: first generator and first modulator of a zone.
struct Bag {
    static constexpr size_t kSize = 4;
    uint16_t generatorIndex = 0;
    uint16_t modulatorIndex = 0;

    void WriteTo(LittleEndianWriter& out) const;
    static Bag ReadFrom(LittleEndianReader& in);
};

// 6 bytes; the files written here hold only the all-zero terminal record.
struct Modulator {
    static constexpr size_t kSize = 6;
    uint16_t source = 0;
    uint16_t destination = 0;
    int16_t amount = 0;

    void WriteTo(LittleEndianWriter& out) const;
    static Modulator ReadFrom(LittleEndianReader& in);
};

// 4 bytes. The amount is a signed value, or for a range the low byte followed by the high byte.
struct Generator {
    static constexpr size_t kSize = 4;
    uint16_t id = 0;
    int16_t amount = 0;

    static Generator Range(uint16_t id, uint8_t low, uint8_t high);
    void WriteTo(LittleEndianWriter& out) const;
    static Generator ReadFrom(LittleEndianReader& in);
};

// 22 bytes.
struct Instrument {
    static constexpr size_t kSize = 22;
    NameField name;
    uint16_t bagIndex = 0;

    void WriteTo(LittleEndianWriter& out) const;
    static Instrument ReadFrom(LittleEndianReader& in);
};

// 16 bytes, counts of sample words from the first word of "smpl"; end and loop end name the word
// after the last one. SoundFont 2 files hold 46-byte records (a name first, rate, pitch and type
// after), of which the same four fields and the sample type are read.
struct SampleHeader {
    static constexpr size_t kSize = 16;
    // Sample type flag of compressed SoundFonts (SF3): the sample data is Ogg Vorbis, and start and
    // end count bytes of it, not words.
    static constexpr uint16_t kCompressed = 0x10;
    uint32_t start = 0;
    uint32_t end = 0;
    uint32_t loopStart = 0;
    uint32_t loopEnd = 0;
    uint16_t type = 0; // SoundFont 2 only; 0 in SoundFont 1 records

    bool Compressed() const { return (type & kCompressed) != 0; }

    void WriteTo(LittleEndianWriter& out) const;
    static SampleHeader ReadFrom(LittleEndianReader& in);
    static constexpr size_t kSoundFont2Size = 46;
    static SampleHeader ReadSoundFont2From(LittleEndianReader& in);
    friend bool operator==(const SampleHeader&, const SampleHeader&) = default;
};

} // namespace soundfont
