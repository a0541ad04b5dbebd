#include "card_model.h"

#include "card_settings.h"
#include "card_state_file.h"

#include <algorithm>

namespace card {

namespace {
constexpr const char* kEmulationNames[kEmulationCount] = {"General MIDI", "General Sound", "MT-32",
                                                          "User Synth"};

bool ValidBank(int bank) {
    return bank >= 0 && bank < kBankCount;
}

bool ValidSlot(int slot) {
    return slot >= 0 && slot < kSlotCount;
}
} // namespace

uint32_t BankContent::Words() const {
    uint32_t total = words;
    for (const auto& [slot, content] : slots) {
        total += content.words;
    }
    return total;
}

CardModel::CardModel(std::filesystem::path stateFile, SbkCache& cache)
    : cache_(cache), stateWriter_(stateFile) {
    if (auto saved = ReadCardState(stateFile)) {
        contents_ = std::move(*saved);
    } else {
        // A card that was never set up starts with what the control panel recorded.
        contents_.emulation = RecordedEmulation();
        RecordedEffectTypes(contents_.reverb, contents_.chorus);
    }
}

std::shared_ptr<const SbkContents> CardModel::Parse(const std::string& dosPath) {
    // Resolving a DOS path may list folders; an upload names one file 128 times.
    if (const auto known = resolved_.find(dosPath); known != resolved_.end()) {
        if (auto contents = cache_.Get(known->second)) {
            return contents;
        }
        resolved_.erase(known);
    }
    const auto host = HostFile(dosPath);
    if (!host) {
        return nullptr;
    }
    resolved_[dosPath] = *host;
    return cache_.Get(*host);
}

std::shared_ptr<const SbkContents> CardModel::EmulationBank() {
    const auto host = EmulationFile(contents_.emulation);
    return host ? cache_.Get(*host) : nullptr;
}

std::shared_ptr<const SbkContents> CardModel::OwnFile(int bank) {
    if (bank == 0) {
        return EmulationBank();
    }
    const auto found = contents_.banks.find(static_cast<uint16_t>(bank));
    return found != contents_.banks.end() && found->second.HasFile() ? Parse(found->second.path) : nullptr;
}

uint32_t CardModel::TotalWords() const {
    return DramTotalWords();
}

uint32_t CardModel::UsedWords() const {
    uint64_t used = 0;
    for (const auto& [bank, content] : contents_.banks) {
        used += content.Words();
    }
    return static_cast<uint32_t>(std::min<uint64_t>(used, UINT32_MAX));
}

uint32_t CardModel::FreeWords() const {
    const uint32_t total = TotalWords();
    const uint32_t used = UsedWords();
    return used < total ? total - used : 0;
}

// Whether `words` fit once `freedWords` of the current contents make room for them.
bool CardModel::Fits(uint32_t words, uint32_t freedWords) const {
    return static_cast<uint64_t>(words) <= static_cast<uint64_t>(FreeWords()) + freedWords;
}

CardResult CardModel::LoadBank(int bank, const std::string& dosPath) {
    if (bank < 1 || bank >= kBankCount) {
        return kOutOfRange;
    }
    const auto sbk = Parse(dosPath);
    if (!sbk) {
        return kUnreadableFile;
    }
    const auto current = contents_.banks.find(static_cast<uint16_t>(bank));
    const uint32_t freed = current != contents_.banks.end() ? current->second.Words() : 0;
    if (!Fits(sbk->sampleWords, freed)) {
        return kMemoryFull;
    }
    BankContent content;
    content.name = sbk->bankName.empty() ? dosPath.substr(dosPath.find_last_of("\\:/") + 1) : sbk->bankName;
    content.path = dosPath;
    content.words = sbk->sampleWords;
    for (const SbkPreset& preset : sbk->presets) {
        if (ValidSlot(preset.program) && sbk->FindProgram(preset.program) == &preset) {
            content.filePresets[preset.program] = preset.name;
        }
    }
    contents_.banks[static_cast<uint16_t>(bank)] = std::move(content);
    Save();
    NotifyBank(bank);
    return kSuccess;
}

CardResult CardModel::ClearBank(int bank) {
    if (!ValidBank(bank)) {
        return kOutOfRange;
    }
    if (contents_.banks.erase(static_cast<uint16_t>(bank)) != 0) {
        Save();
        NotifyBank(bank);
    }
    return kSuccess;
}

CardResult CardModel::LoadInstrument(int bank, int slot, const std::string& dosPath, int32_t source) {
    if (!ValidBank(bank) || !ValidSlot(slot)) {
        return kOutOfRange;
    }
    const auto sbk = Parse(dosPath);
    if (!sbk) {
        return kUnreadableFile;
    }
    const SbkPreset* preset = sbk->FindProgram(source);
    if (preset == nullptr) {
        return kNoSuchPreset;
    }
    if (source == slot && sbk == OwnFile(bank)) {
        // The bank's own preset back in its own slot (a slot refresh): its samples are already held,
        // or play from ROM in bank 0, so the slot is restored instead of loaded a second time.
        RestoreSlot(bank, slot, preset->name);
        return kSuccess;
    }
    uint32_t freed = 0;
    if (const auto found = contents_.banks.find(static_cast<uint16_t>(bank));
        found != contents_.banks.end()) {
        if (const auto old = found->second.slots.find(static_cast<uint16_t>(slot));
            old != found->second.slots.end()) {
            freed = old->second.words;
        }
    }
    if (!Fits(preset->sampleWords, freed)) {
        return kMemoryFull;
    }
    contents_.banks[static_cast<uint16_t>(bank)].slots[static_cast<uint16_t>(slot)] =
        SlotContent{preset->name, dosPath, source, preset->sampleWords};
    Save();
    NotifySlot(bank, slot);
    return kSuccess;
}

void CardModel::RestoreSlot(int bank, int slot, const std::string& name) {
    const auto found = contents_.banks.find(static_cast<uint16_t>(bank));
    if (found != contents_.banks.end()) {
        BankContent& content = found->second;
        content.slots.erase(static_cast<uint16_t>(slot));
        if (content.HasFile()) {
            content.filePresets[static_cast<uint16_t>(slot)] = name;
        } else if (content.slots.empty()) {
            contents_.banks.erase(found);
        }
        Save();
        NotifySlot(bank, slot);
    }
}

CardResult CardModel::ClearInstrument(int bank, int slot) {
    if (!ValidBank(bank) || !ValidSlot(slot)) {
        return kOutOfRange;
    }
    const auto found = contents_.banks.find(static_cast<uint16_t>(bank));
    if (found == contents_.banks.end()) {
        return kSuccess;
    }
    BankContent& content = found->second;
    const bool changed = content.slots.erase(static_cast<uint16_t>(slot)) +
                             content.filePresets.erase(static_cast<uint16_t>(slot)) !=
                         0;
    if (!content.HasFile() && content.slots.empty()) {
        contents_.banks.erase(found);
    }
    if (changed) {
        Save();
        NotifySlot(bank, slot);
    }
    return kSuccess;
}

CardResult CardModel::SelectEmulation(int emulation) {
    if (emulation < 0 || emulation >= kEmulationCount) {
        return kOutOfRange;
    }
    const bool changed = emulation != contents_.emulation;
    if (changed) {
        // Another emulation brings its own bank 0: the synthesizer reloads it, so what was loaded
        // into single slots of bank 0 is gone and its sample memory free again.
        contents_.banks.erase(0);
    }
    contents_.emulation = emulation;
    Save();
    if (changed) {
        NotifyBank(0);
    }
    return kSuccess;
}

CardResult CardModel::SetEffectTypes(uint16_t reverb, uint16_t chorus) {
    if (reverb >= kEffectTypeCount || chorus >= kEffectTypeCount) {
        return kOutOfRange;
    }
    contents_.reverb = reverb;
    contents_.chorus = chorus;
    Save();
    if (observer_ != nullptr) {
        observer_->EffectsChanged();
    }
    return kSuccess;
}

std::optional<std::string> CardModel::BankName(int bank) {
    if (bank == 0) {
        const auto sbk = EmulationBank();
        return sbk && !sbk->bankName.empty() ? sbk->bankName : kEmulationNames[contents_.emulation];
    }
    const auto found = contents_.banks.find(static_cast<uint16_t>(bank));
    if (found == contents_.banks.end() || !found->second.HasFile()) {
        return std::nullopt;
    }
    return found->second.name;
}

std::optional<std::string> CardModel::InstrumentName(int bank, int slot) {
    if (!ValidBank(bank) || !ValidSlot(slot)) {
        return std::nullopt;
    }
    if (const auto found = contents_.banks.find(static_cast<uint16_t>(bank));
        found != contents_.banks.end()) {
        const BankContent& content = found->second;
        if (const auto loaded = content.slots.find(static_cast<uint16_t>(slot));
            loaded != content.slots.end()) {
            return loaded->second.name;
        }
        if (const auto preset = content.filePresets.find(static_cast<uint16_t>(slot));
            preset != content.filePresets.end()) {
            return preset->second;
        }
    }
    if (bank == 0) {
        if (const auto sbk = EmulationBank()) {
            if (const SbkPreset* preset = sbk->FindProgram(slot)) {
                return preset->name;
            }
        }
    }
    return std::string();
}

std::optional<std::filesystem::path> CardModel::BankFile(int bank) {
    if (bank == 0) {
        return EmulationFile(contents_.emulation);
    }
    const auto found = contents_.banks.find(static_cast<uint16_t>(bank));
    if (found == contents_.banks.end() || !found->second.HasFile()) {
        return std::nullopt;
    }
    return HostFile(found->second.path);
}

std::optional<PresetSource> CardModel::SourceOf(const std::string& dosPath, int32_t program) {
    const auto sbk = Parse(dosPath);
    const SbkPreset* preset = sbk ? sbk->FindProgram(program) : nullptr;
    const auto host = resolved_.find(dosPath);
    if (preset == nullptr || host == resolved_.end()) {
        return std::nullopt;
    }
    return PresetSource{host->second, preset->bank, preset->program};
}

SlotSound CardModel::SoundOf(int bank, int slot) {
    std::optional<EmulationPresets> emulation;
    return SoundIn(bank, slot, emulation);
}

std::array<SlotSound, kSlotCount> CardModel::SoundsOf(int bank) {
    std::array<SlotSound, kSlotCount> sounds;
    std::optional<EmulationPresets> emulation;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        sounds[static_cast<size_t>(slot)] = SoundIn(bank, slot, emulation);
    }
    return sounds;
}

SlotSound CardModel::SoundIn(int bank, int slot, std::optional<EmulationPresets>& emulation) {
    if (!ValidBank(bank) || !ValidSlot(slot)) {
        return {};
    }
    const auto found = contents_.banks.find(static_cast<uint16_t>(bank));
    if (found != contents_.banks.end()) {
        const BankContent& content = found->second;
        if (const auto loaded = content.slots.find(static_cast<uint16_t>(slot));
            loaded != content.slots.end()) {
            // The samples stay in the card when the file they came from goes away (a WAV entry's
            // temporary file): the slot still plays its own load, from nowhere the card can name.
            const auto source = SourceOf(loaded->second.path, loaded->second.source);
            return SlotSound{SlotSound::From::OwnLoad, source.value_or(PresetSource{})};
        }
        if (content.filePresets.count(static_cast<uint16_t>(slot)) != 0) {
            const auto source = SourceOf(content.path, slot);
            return source ? SlotSound{SlotSound::From::BankFile, *source} : SlotSound{};
        }
    }
    if (bank == 0) {
        if (!emulation) {
            emulation.emplace();
            emulation->file = EmulationFile(contents_.emulation);
            emulation->sbk = emulation->file ? cache_.Get(*emulation->file) : nullptr;
        }
        if (emulation->sbk) {
            if (const SbkPreset* preset = emulation->sbk->FindProgram(slot)) {
                return {SlotSound::From::BankFile, {*emulation->file, preset->bank, preset->program}};
            }
        }
    }
    return {};
}

void CardModel::NotifyBank(int bank) {
    if (observer_ != nullptr) {
        observer_->BankChanged(bank);
    }
}

void CardModel::NotifySlot(int bank, int slot) {
    if (observer_ != nullptr) {
        observer_->SlotChanged(bank, slot);
    }
}

void CardModel::Save() {
    stateWriter_.Submit(FormatCardState(contents_));
}

} // namespace card
