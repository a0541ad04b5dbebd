#include "lib/soundfont/format/sf2_composer.h"

#include "lib/soundfont/format/sf2_builder.h"
#include "lib/soundfont/format/source_number.h"

#include <map>

namespace soundfont {

std::optional<uint32_t> FindSource(const SoundFontBank& bank, int32_t number) {
    const auto found = FindSourcePreset(
        bank.PresetCount(), number, [&](size_t i) { return bank.presetHeaders[i].bank; },
        [&](size_t i) { return bank.presetHeaders[i].preset; });
    return found ? std::optional<uint32_t>(static_cast<uint32_t>(*found)) : std::nullopt;
}

namespace {

// A bank file as the composer holds it: its bytes stay open while presets are taken from it.
struct OpenBank {
    std::unique_ptr<ByteSource> bytes;
    SoundFontBank bank;
    std::unique_ptr<Sf2Source> source;
};

} // namespace

struct Sf2Composer::Impl {
    std::map<std::string, OpenBank> banks;
    std::map<std::string, SbkResult> refused;
    Sf2Builder builder{
        Sf2Builder::Samples::Streamed}; // an export: samples go from the bank files to the output
};

Sf2Composer::Sf2Composer() : impl_(std::make_unique<Impl>()) {}
Sf2Composer::~Sf2Composer() = default;

SbkResult Sf2Composer::AddBank(const std::string& key, std::unique_ptr<ByteSource> source) {
    if (impl_->banks.count(key) != 0) {
        return SbkResult::Ok;
    }
    if (const auto refused = impl_->refused.find(key); refused != impl_->refused.end()) {
        return refused->second;
    }
    if (!source) {
        return impl_->refused[key] = SbkResult::CannotOpen;
    }
    OpenBank open{std::move(source), {}, nullptr};
    if (const SbkResult result = ReadSoundFontBank(*open.bytes, open.bank); result != SbkResult::Ok) {
        return impl_->refused[key] = result;
    }
    auto& placed = impl_->banks[key] = std::move(open);
    placed.source = std::make_unique<Sf2Source>(*placed.bytes, placed.bank);
    return SbkResult::Ok;
}

const SoundFontBank* Sf2Composer::Bank(const std::string& key) const {
    const auto found = impl_->banks.find(key);
    return found == impl_->banks.end() ? nullptr : &found->second.bank;
}

bool Sf2Composer::AddPreset(const std::string& key, uint32_t preset, const Sf2Preset& as) {
    const auto found = impl_->banks.find(key);
    return found != impl_->banks.end() && impl_->builder.AddPreset(*found->second.source, preset, as);
}

bool Sf2Composer::Write(const Sf2Info& info, ByteSink& sink) const {
    return impl_->builder.Write(info, sink);
}

std::optional<Sf2Image> Sf2Composer::Write(const Sf2Info& info) const {
    return impl_->builder.Write(info);
}

} // namespace soundfont
