/*
 * Converts SoundFont preset, zone, instrument and sample records to and from little-endian bytes.
 * Each ReadFrom takes its fields in the order the matching WriteTo emits them, so the order of the
 * calls is itself the file layout, and moving one call in one of the two shifts what follows it.
 * The sample type is the exception: it is not written, and only ReadSoundFont2From, which wraps
 * ReadFrom, fills it in.
 */
#include "lib/soundfont/format/sbk_records.h"

#include <algorithm>

namespace soundfont {

NameField NameField::Of(std::string_view text) {
    NameField field;
    // The field starts out all zeros, so a shorter text is padded without further work; of a
    // 25-character text the last 5 are dropped.
    std::copy_n(text.begin(), std::min(text.size(), field.bytes.size()), field.bytes.begin());
    return field;
}

std::string NameField::Text() const {
    // With no zero among the 20 bytes the search stops at the end of the array, and the full 20
    // characters are returned.
    const auto end = std::find(bytes.begin(), bytes.end(), 0);
    return std::string(bytes.begin(), end);
}

void PresetHeader::WriteTo(LittleEndianWriter& out) const {
    out.Bytes(name.bytes);
    out.U16(preset);
    out.U16(bank);
    out.U16(bagIndex);
    out.U32(library);
    out.U32(genre);
    out.U32(morphology);
}

PresetHeader PresetHeader::ReadFrom(LittleEndianReader& in) {
    PresetHeader record;
    in.Bytes(record.name.bytes);
    record.preset = in.U16();
    record.bank = in.U16();
    record.bagIndex = in.U16();
    record.library = in.U32();
    record.genre = in.U32();
    record.morphology = in.U32();
    return record;
}

void Bag::WriteTo(LittleEndianWriter& out) const {
    out.U16(generatorIndex);
    out.U16(modulatorIndex);
}

Bag Bag::ReadFrom(LittleEndianReader& in) {
    Bag record;
    record.generatorIndex = in.U16();
    record.modulatorIndex = in.U16();
    return record;
}

void Modulator::WriteTo(LittleEndianWriter& out) const {
    out.U16(source);
    out.U16(destination);
    out.I16(amount);
}

Modulator Modulator::ReadFrom(LittleEndianReader& in) {
    Modulator record;
    record.source = in.U16();
    record.destination = in.U16();
    record.amount = in.I16();
    return record;
}

Generator Generator::Range(uint16_t id, uint8_t low, uint8_t high) {
    // Low 36 and high 96 pack to 0x6024. A high of 128 or more makes the amount negative, but its
    // bits stay the same, so the two bytes are written unchanged.
    return {id, static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)))};
}

void Generator::WriteTo(LittleEndianWriter& out) const {
    out.U16(id);
    out.I16(amount);
}

Generator Generator::ReadFrom(LittleEndianReader& in) {
    Generator record;
    record.id = in.U16();
    record.amount = in.I16();
    return record;
}

void Instrument::WriteTo(LittleEndianWriter& out) const {
    out.Bytes(name.bytes);
    out.U16(bagIndex);
}

Instrument Instrument::ReadFrom(LittleEndianReader& in) {
    Instrument record;
    in.Bytes(record.name.bytes);
    record.bagIndex = in.U16();
    return record;
}

void SampleHeader::WriteTo(LittleEndianWriter& out) const {
    out.U32(start);
    out.U32(end);
    out.U32(loopStart);
    out.U32(loopEnd);
}

SampleHeader SampleHeader::ReadFrom(LittleEndianReader& in) {
    SampleHeader record;
    record.start = in.U32();
    record.end = in.U32();
    record.loopStart = in.U32();
    record.loopEnd = in.U32();
    return record;
}

SampleHeader SampleHeader::ReadSoundFont2From(LittleEndianReader& in) {
    std::array<uint8_t, 20> name{};
    in.Bytes(name);
    SampleHeader record = ReadFrom(in);
    // 46 - 20 - 16 - 2 leaves 8 bytes to step over, which puts the reader exactly on the type
    // field.
    std::array<uint8_t, kSoundFont2Size - 20 - kSize - 2> rest{}; // rate, pitch, correction, link
    in.Bytes(rest);
    record.type = in.U16();
    return record;
}

} // namespace soundfont
