#include "card/aweman/card_model.h"

#include "card/aweman/card_settings.h"
#include "card/aweman/card_state_file.h"
#include "card/aweman/sample_memory.h"
#include "platform/file_replace.h"
#include "platform/folder_lock.h"

#include <algorithm>
#include <set>
#include <sys/stat.h>

namespace card {

namespace {
constexpr const auto& kEmulationNames = contracts::emulations::kNames;

bool ValidBank(int bank) {
    return bank >= 0 && bank < kBankCount;
}

bool ValidSlot(int slot) {
    return slot >= 0 && slot < kSlotCount;
}

// The state file as it is now: another process's replace gives it another identity.
std::string FileIdentity(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        return {};
    }
    return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + ":" + std::to_string(info.st_size) +
           ":" + std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
}

// A font reached through a symbolic link may change where the link points, which no watch on its
// path sees: such a font is looked up at every request.
bool Watchable(const std::filesystem::path& file) {
    std::error_code error;
    const auto real = std::filesystem::canonical(file, error);
    return !error && real == file.lexically_normal();
}

uint32_t Clamped(uint64_t words) {
    return static_cast<uint32_t>(std::min<uint64_t>(words, UINT32_MAX));
}
} // namespace

CardModel::CardModel(std::filesystem::path stateFile, SbkCache& cache)
    : cache_(cache), stateFile_(std::move(stateFile)) {
    stateSeen_ = FileIdentity(stateFile_);
    if (auto saved = ReadCardState(stateFile_)) {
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

CardModel::EmulationPresets CardModel::EmulationFont() {
    if (emulationFont_ && emulationFont_->emulation == contents_.emulation) {
        return emulationFont_->presets;
    }
    EmulationPresets presets;
    presets.file = EmulationFile(contents_.emulation);
    // Kept only while the state's folder (which holds SBWIN.INI and DRIVES.INI) and the font's path
    // are watched, the font's from before it is read; a missing font is looked for at every request.
    const bool watched = stateWatched_ && presets.file && Watchable(*presets.file) && watch_.Watch(*presets.file);
    presets.sbk = presets.file ? cache_.Get(*presets.file) : nullptr;
    if (watched && presets.sbk) {
        emulationFont_ = KeptFont{contents_.emulation, presets};
    } else {
        emulationFont_.reset();
    }
    return presets;
}

std::shared_ptr<const SbkContents> CardModel::EmulationBank() {
    return EmulationFont().sbk;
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

uint32_t CardModel::UsedWords() {
    Refresh();
    return Clamped(card::UsedWords(contents_));
}

uint32_t CardModel::FreeWords() {
    const uint32_t total = TotalWords();
    const uint32_t used = UsedWords();
    return used < total ? total - used : 0;
}

std::optional<CardContents> CardModel::ReloadIfChanged() {
    const std::string identity = FileIdentity(stateFile_);
    if (identity.empty() || identity == stateSeen_) {
        return std::nullopt;
    }
    auto saved = ReadCardState(stateFile_);
    stateSeen_ = identity;
    if (!saved || *saved == contents_) {
        return std::nullopt;
    }
    CardContents before = std::move(contents_);
    contents_ = std::move(*saved);
    return before;
}

void CardModel::Refresh() {
    if (watch_.Quiet()) {
        return; // nothing was written, renamed or deleted along the kept files' paths since the last look
    }
    emulationFont_.reset();
    if (!stateWatched_) {
        stateWatched_ = watch_.Watch(stateFile_);
    }
    if (const auto before = ReloadIfChanged()) {
        NotifyDifferences(*before);
    }
}

void CardModel::NotifyDifferences(const CardContents& before) {
    if (before.emulation != contents_.emulation) {
        NotifyBank(0);
    }
    std::set<uint16_t> banks;
    const CardContents* both[] = {&before, &contents_};
    for (const CardContents* contents : both) {
        for (const auto& [bank, content] : contents->banks) {
            banks.insert(bank);
        }
    }
    const BankContent empty;
    for (const uint16_t bank : banks) {
        const auto was = before.banks.find(bank);
        const auto is = contents_.banks.find(bank);
        const BankContent& old = was != before.banks.end() ? was->second : empty;
        const BankContent& now = is != contents_.banks.end() ? is->second : empty;
        if (old == now) {
            continue;
        }
        if (old.path != now.path || old.origin != now.origin || old.filePresets != now.filePresets) {
            NotifyBank(bank);
            continue;
        }
        std::set<uint16_t> slots;
        for (const auto* content : {&old, &now}) {
            for (const auto& [slot, entry] : content->slots) {
                slots.insert(slot);
            }
        }
        for (const uint16_t slot : slots) {
            const auto a = old.slots.find(slot);
            const auto b = now.slots.find(slot);
            if ((a == old.slots.end()) != (b == now.slots.end()) ||
                (a != old.slots.end() && !(a->second == b->second))) {
                NotifySlot(bank, slot);
            }
        }
    }
    if ((before.reverb != contents_.reverb || before.chorus != contents_.chorus) && observer_ != nullptr) {
        observer_->EffectsChanged();
    }
}

CardResult CardModel::Change(const std::function<CardResult(CardContents&)>& change) {
    std::optional<CardContents> external;
    CardResult result = kSuccess;
    if (stateFile_.empty()) { // a card of one process alone: nothing to share, nothing to keep
        CardContents next = contents_;
        result = change(next);
        contents_ = std::move(next);
        return result;
    }
    {
        const platform::FolderLock lock(stateFile_);
        external = ReloadIfChanged();
        CardContents next = contents_;
        result = change(next);
        if (!(next == contents_)) {
            // A change the state file does not keep would be gone after a restart, and another
            // process would never see it: it is not made, and the caller hears why.
            if (platform::ReplaceFile(stateFile_, FormatCardState(next))) {
                contents_ = std::move(next);
                stateSeen_ = FileIdentity(stateFile_);
            } else if (result == kSuccess) {
                result = kStateNotSaved;
            }
        }
    }
    if (external) {
        NotifyDifferences(*external);
    }
    return result;
}

CardResult CardModel::FitOrRefuse(CardContents& contents, CardContents after, const CardContents& without,
                                  uint32_t totalWords) {
    const uint64_t usedAfter = card::UsedWords(after);
    if (usedAfter <= totalWords) {
        contents = std::move(after);
        return kSuccess;
    }
    const uint64_t usedWithout = card::UsedWords(without);
    lastRefusal_ = {Clamped(usedAfter > usedWithout ? usedAfter - usedWithout : 0),
                    Clamped(usedWithout < totalWords ? totalWords - usedWithout : 0)};
    return kMemoryFull;
}

CardResult CardModel::LoadBank(int bank, const std::string& dosPath) {
    lastRefusal_ = {};
    if (bank < 1 || bank >= kBankCount) {
        return kOutOfRange;
    }
    const auto sbk = Parse(dosPath);
    if (!sbk) {
        return kUnreadableFile;
    }
    const uint32_t total = TotalWords();
    BankContent content;
    content.name = sbk->bankName.empty() ? dosPath.substr(dosPath.find_last_of("\\:/") + 1) : sbk->bankName;
    content.path = dosPath;
    content.words = sbk->sampleWords;
    content.origin = sbk->identity;
    for (const SbkPreset& preset : sbk->presets) {
        if (ValidSlot(preset.program) && sbk->FindProgram(preset.program) == &preset) {
            content.filePresets[preset.program] = preset.name;
        }
    }
    const auto key = static_cast<uint16_t>(bank);
    const CardResult result = Change([&](CardContents& contents) {
        CardContents without = contents;
        without.banks.erase(key);
        CardContents after = without;
        after.banks[key] = content;
        return FitOrRefuse(contents, std::move(after), without, total);
    });
    if (result == kSuccess) {
        NotifyBank(bank);
    }
    return result;
}

CardResult CardModel::ClearBank(int bank) {
    if (!ValidBank(bank)) {
        return kOutOfRange;
    }
    bool erased = false;
    const CardResult result = Change([&](CardContents& contents) {
        erased = contents.banks.erase(static_cast<uint16_t>(bank)) != 0;
        return kSuccess;
    });
    if (erased && result == kSuccess) {
        NotifyBank(bank);
    }
    return result;
}

CardResult CardModel::LoadInstrument(int bank, int slot, const std::string& dosPath, int32_t source) {
    lastRefusal_ = {};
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
    const uint32_t total = TotalWords();
    Refresh();
    // The bank's own preset back in its own slot (a slot refresh): its samples are already held, or
    // play from ROM in bank 0, so the slot is restored instead of loaded a second time. Decided on
    // the bank's file as known now; a change of that file in between makes it a load.
    const auto key = static_cast<uint16_t>(bank);
    const auto ownFile = [&](const CardContents& contents) {
        if (bank == 0) {
            return std::to_string(contents.emulation);
        }
        const auto found = contents.banks.find(key);
        return found != contents.banks.end() ? found->second.path + "\t" + found->second.origin : std::string();
    };
    const bool restore = source == slot && sbk == OwnFile(bank);
    const std::string ownSeen = ownFile(contents_);
    bool restored = false;
    const SlotContent entry{preset->name, dosPath, source, preset->sampleWords, sbk->identity, true, preset->samples};
    const CardResult result = Change([&](CardContents& contents) {
        if (restore && ownFile(contents) == ownSeen) {
            restored = RestoreSlot(contents, bank, slot, preset->name);
            return kSuccess;
        }
        CardContents without = contents;
        if (const auto found = without.banks.find(key); found != without.banks.end()) {
            found->second.slots.erase(static_cast<uint16_t>(slot));
        }
        CardContents after = without;
        after.banks[key].slots[static_cast<uint16_t>(slot)] = entry;
        return FitOrRefuse(contents, std::move(after), without, total);
    });
    if (result == kSuccess && (!restore || restored)) {
        NotifySlot(bank, slot);
    }
    return result;
}

bool CardModel::RestoreSlot(CardContents& contents, int bank, int slot, const std::string& name) {
    const auto found = contents.banks.find(static_cast<uint16_t>(bank));
    if (found == contents.banks.end()) {
        return false;
    }
    BankContent& content = found->second;
    content.slots.erase(static_cast<uint16_t>(slot));
    if (content.HasFile()) {
        content.filePresets[static_cast<uint16_t>(slot)] = name;
    } else if (content.slots.empty()) {
        contents.banks.erase(found);
    }
    return true;
}

CardResult CardModel::ClearInstrument(int bank, int slot) {
    if (!ValidBank(bank) || !ValidSlot(slot)) {
        return kOutOfRange;
    }
    bool changed = false;
    const CardResult result = Change([&](CardContents& contents) {
        const auto found = contents.banks.find(static_cast<uint16_t>(bank));
        if (found == contents.banks.end()) {
            return kSuccess;
        }
        BankContent& content = found->second;
        changed = content.slots.erase(static_cast<uint16_t>(slot)) +
                      content.filePresets.erase(static_cast<uint16_t>(slot)) !=
                  0;
        if (!content.HasFile() && content.slots.empty()) {
            contents.banks.erase(found);
        }
        return kSuccess;
    });
    if (changed && result == kSuccess) {
        NotifySlot(bank, slot);
    }
    return result;
}

CardResult CardModel::SelectEmulation(int emulation) {
    if (emulation < 0 || emulation >= kEmulationCount) {
        return kOutOfRange;
    }
    bool changed = false;
    const CardResult result = Change([&](CardContents& contents) {
        changed = emulation != contents.emulation;
        if (changed) {
            // Another emulation brings its own bank 0: the synthesizer reloads it, so what was loaded
            // into single slots of bank 0 is gone and its sample memory free again.
            contents.banks.erase(0);
        }
        contents.emulation = emulation;
        return kSuccess;
    });
    if (changed && result == kSuccess) {
        NotifyBank(0);
    }
    return result;
}

CardResult CardModel::SetEffectTypes(uint16_t reverb, uint16_t chorus) {
    if (reverb >= kEffectTypeCount || chorus >= kEffectTypeCount) {
        return kOutOfRange;
    }
    const CardResult result = Change([&](CardContents& contents) {
        contents.reverb = reverb;
        contents.chorus = chorus;
        return kSuccess;
    });
    if (observer_ != nullptr && result == kSuccess) {
        observer_->EffectsChanged();
    }
    return result;
}

int CardModel::Emulation() {
    Refresh();
    return contents_.emulation;
}

uint16_t CardModel::Reverb() {
    Refresh();
    return contents_.reverb;
}

uint16_t CardModel::Chorus() {
    Refresh();
    return contents_.chorus;
}

std::optional<std::string> CardModel::BankName(int bank) {
    Refresh();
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
    Refresh();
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
    Refresh();
    if (bank == 0) {
        return EmulationFont().file;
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
    Refresh();
    std::optional<EmulationPresets> emulation;
    return SoundIn(bank, slot, emulation);
}

std::array<SlotSound, kSlotCount> CardModel::SoundsOf(int bank) {
    Refresh();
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
            emulation = EmulationFont();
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

} // namespace card
