/*
 * Turns what the card model holds into fonts in the engine and entries in the router's play table.
 * A change starts in the caller's thread, which copies what it needs from the model, and
 * PostChange queues the rest as a job that loads fonts, switches the table and then unloads what
 * nothing uses. Jobs work from those copies and do not go back to the model, so they need no model
 * lock. The font maps are touched by the jobs alone and have no mutex, while the status lines are
 * written from several threads under statusMutex_.
 */
#include "card/synth/card_synth.h"

#include "card/aweman/card_settings.h"
#include "contracts/sbwin_ini.h"
#include "platform/file_replace.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

namespace card::synth {

namespace {

// Indexes into status_, which the constructor sizes to 4. The failure line has to stay last,
// because Status() drops it with pop_back when it is empty.
constexpr size_t kBankZeroLine = 0;
constexpr size_t kAudioLine = 1;
constexpr size_t kPortLine = 2;
constexpr size_t kFailureLine = 3;
constexpr const char* kSequencerPort = kCardPortName;
constexpr uint16_t kDrumKitBank = 128;
constexpr const auto& kEmulationNames = contracts::emulations::kNames;
constexpr const auto& kEmulationKeys = contracts::emulations::kKeys;

// What bank 0 plays and where it comes from, in one line.
std::string EmulationStatus(int emulation, bool played) {
    // The emulation number indexes the name and key tables unchecked, so it must be a valid
    // emulation.
    const EmulationSoundFont font = EmulationSoundFontOf(emulation);
    const std::string name = kEmulationNames[emulation];
    const std::string key =
        contracts::sbwin::Where(contracts::sbwin::kAwe32Section, kEmulationKeys[emulation]);
    if (!font.file) {
        return "Bank 0 (" + name + ") is empty: " +
               (font.configured.empty() ? key + " names no SoundFont" : font.configured + " is missing") +
               " and there is no system General MIDI SoundFont (package timgm6mb-soundfont)";
    }
    if (!played) {
        return "Bank 0 (" + name + ") is empty: " + font.file->string() +
               " is no SoundFont the card can play";
    }
    if (!font.standIn.empty()) {
        return "Bank 0 (" + name + "): " + font.standIn + ", since " +
               (font.configured.empty() ? key + " names no SoundFont" : font.configured + " is missing");
    }
    return "Bank 0 (" + name + "): " + font.configured;
}

// The opened file as it is now: equal for two openings of one unchanged file.
std::string FileIdentity(const FontFile& file) {
    // Asks the open descriptor, not the path, so the answer belongs to the file actually being
    // read even if another has since taken its name. An empty result means the identity is
    // unknown, and InstallSlot then shares no font.
    struct stat status {};
    if (file == nullptr || ::fstat(fileno(file.get()), &status) != 0) {
        return {};
    }
    // Device and inode tell which file it is; size and modification time tell whether it was
    // rewritten in place. The separators keep different number pairs apart: 1 and 23 give "1:23",
    // 12 and 3 give "12:3".
    return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino) + ":" +
           std::to_string(status.st_size) + ":" + std::to_string(status.st_mtim.tv_sec) + "." +
           std::to_string(status.st_mtim.tv_nsec);
}

size_t ImageBytes(const std::optional<PlayableImage>& image) {
    return image ? image->MemoryBytes() : 0;
}

} // namespace

CardSynth::CardSynth(CardModel& model, const AudioSetting& audio, std::unique_ptr<SynthEngine> engine,
                     std::filesystem::path sampleStore)
    : CardSynth(model, audio, std::move(sampleStore), std::move(engine), {}, Attachment::Live) {}

CardSynth::CardSynth(CardModel& model, const AudioSetting& audio, std::filesystem::path sampleStore,
                     const EngineOptions& options, Attachment attachment)
    : CardSynth(model, audio, std::move(sampleStore), nullptr, options, attachment) {}

// Both public constructors end here. A null engine means one is made from the options. The engine_
// reference is bound to *ownEngine_, so ownEngine_ must stay declared before it.
CardSynth::CardSynth(CardModel& model, const AudioSetting& audio, std::filesystem::path sampleStore,
                     std::unique_ptr<SynthEngine> engine, const EngineOptions& options, Attachment attachment)
    : model_(model), sampleStore_(std::move(sampleStore)), attachment_(attachment),
      ownEngine_(engine != nullptr ? std::move(engine) : std::make_unique<SynthEngine>(options)),
      engine_(*ownEngine_), status_(4) {
    engine_.SetEffects(model.Reverb(), model.Chorus());
    std::vector<BankPlan> plans;
    // The plans are taken here, under the model's lock that the caller holds; the banks' files are
    // read later, in the job.
    for (int bank = 0; bank < kTableBanks; ++bank) {
        BankPlan plan = PlanBank(bank);
        const bool holdsSomething =
            plan.file || std::any_of(plan.slots.begin(), plan.slots.end(), [](const SlotSound& sound) {
                return sound.from != SlotSound::From::Nothing;
            });
        if (bank == 0 || holdsSomething) { // bank 0 always, so its status line says what it plays
            plans.push_back(std::move(plan));
        }
    }
    model.SetObserver(this);
    // The audio output starts here, not on the worker: audio and MIDI drivers load their plugins,
    // and a worker doing that could not be stopped while the card library is being unloaded.
    if (audio.midiIn.alsa) {
        sequencerPort_ =
            platform::OpenHostMidiInputPort(kSequencerPort, [this](uint32_t message) { gate_.Send(message); });
    }
    // Captures by value, because the JACK callback keeps a copy and may call it long after this
    // constructor's locals are gone. Whether the ALSA port opened is settled once, here.
    const auto portLine = [alsaPort = sequencerPort_ != nullptr, asked = audio.midiIn](const std::string& jack) {
        return CardMidiStatus(alsaPort ? kSequencerPort : "", jack, asked);
    };
    audio_ = AudioOutput(engine_, audio,
                         {[this](uint32_t message) { gate_.Send(message); },
                          [this, portLine](const std::string& audioStatus, const std::string& jackMidi) {
                              // An empty audio status leaves the audio line as it was; the port
                              // line is worded anew each time.
                              if (!audioStatus.empty()) {
                                  SetStatus(kAudioLine, audioStatus);
                              }
                              SetStatus(kPortLine, portLine(jackMidi));
                          }});
    SetStatus(kAudioLine, audio_.Status());
    SetStatus(kPortLine, portLine(audio_.JackMidiStatus()));
    // What the card held when it was switched off plays again; bank 0 first. MIDI sent meanwhile
    // waits for it.
    PostChange([this, plans = std::move(plans)] {
        for (const BankPlan& plan : plans) {
            InstallBank(plan, plan.file ? ReadPlayableImage(*plan.file) : std::nullopt);
        }
    });
}

CardSynth::~CardSynth() {
    // Detached first, so the model reports no further changes to a card that is going away.
    model_.SetObserver(nullptr);
    // The inputs and the output stop first: their threads call into everything below.
    sequencerPort_.reset();
    // Assigning an empty output shuts the old one down now, ahead of the members. Those then go in
    // reverse order of declaration, starting with jobs_.
    audio_ = AudioOutput();
}

std::vector<std::string> CardSynth::Status() const {
    std::lock_guard lock(statusMutex_);
    std::vector<std::string> lines = status_;
    // Gives three lines normally and four once a change has failed. Nothing clears the failure
    // line afterwards, so the latest failure stays visible even when later changes succeed.
    if (lines[kFailureLine].empty()) {
        lines.pop_back();
    }
    return lines;
}

void CardSynth::ChangeFailed(const std::string& why) {
    SetStatus(kFailureLine, "A change of the card's contents did not reach its synthesizer: " + why);
}

void CardSynth::PostChange(std::function<void()> change, size_t bytes) {
    // Taken in the caller's thread before the job is queued, so a message sent right after the
    // call already counts as later than this change.
    const uint64_t number = gate_.ChangeBegins();
    // The messages that waited go out however the change ends.
    struct Done {
        EventGate& gate;
        uint64_t number;
        ~Done() { gate.ChangeDone(number); }
    };
    jobs_.Post([this, number, change = std::move(change)] {
        // Built before the change runs, so its destructor reports the number even when the change
        // throws. Without that, messages waiting on this change would stay held.
        const Done done{gate_, number};
        change();
    }, bytes);
}

void CardSynth::SetStatus(size_t line, std::string text) {
    {
        std::lock_guard lock(statusMutex_);
        // Text that has not changed is not printed again. The printing below happens outside the
        // lock, so a slow error output does not hold up Status().
        if (status_[line] == text) {
            return;
        }
        status_[line] = text;
    }
    if (attachment_ == Attachment::Live) {
        std::fprintf(stderr, "KESTRAVO AWE32: %s\n", text.c_str());
    }
}

CardSynth::BankPlan CardSynth::PlanBank(int bank) {
    BankPlan plan;
    plan.bank = bank;
    plan.emulation = model_.Emulation();
    plan.file = model_.BankFile(bank);
    plan.slots = model_.SoundsOf(bank);
    return plan;
}

CardSynth::SlotLoad CardSynth::PlanSlot(int bank, int slot) {
    SlotLoad load{bank, slot, std::nullopt, model_.SoundOf(bank, slot)};
    // The file is read now, since it may be gone by the time the job runs. For other kinds of
    // sound the image stays empty and InstallSlot goes by `sound` alone.
    if (load.sound.from == SlotSound::From::OwnLoad && !load.sound.preset.file.empty()) {
        load.image = ReadPlayableImage(load.sound.preset.file,
                                       PresetNumber{load.sound.preset.bank, load.sound.preset.program});
    }
    return load;
}

void CardSynth::BankChanged(int bank) {
    BankPlan plan = PlanBank(bank);
    auto image = plan.file ? ReadPlayableImage(*plan.file) : std::nullopt;
    // Measured before the image is moved into the job; afterwards there would be nothing left to
    // measure.
    const size_t bytes = ImageBytes(image);
    PostChange([this, plan = std::move(plan), image = std::move(image)]() mutable {
        InstallBank(plan, std::move(image));
    }, bytes);
}

void CardSynth::SlotChanged(int bank, int slot) {
    SlotLoad load = PlanSlot(bank, slot);
    const size_t bytes = ImageBytes(load.image);
    PostChange([this, load = std::move(load)]() mutable { InstallSlot(std::move(load)); }, bytes);
}

void CardSynth::EffectsChanged() {
    PostChange(
        [this, reverb = model_.Reverb(), chorus = model_.Chorus()] { engine_.SetEffects(reverb, chorus); });
}

void CardSynth::InstallBank(const BankPlan& plan, std::optional<PlayableImage> image) {
    // Loaded while the card plays on; it plays from the table change on.
    std::optional<PreparedFont> prepared = image ? engine_.Prepare(image->Bytes()) : std::nullopt;
    // The engine refused the image as it stands: when there is an open file behind it, a rebuilt
    // image gets one more try. If that fails too, the bank is installed without a font.
    if (image && !prepared && image->file) {
        image = RebuiltImage(*image);
        prepared = image ? engine_.Prepare(image->Bytes()) : std::nullopt;
    }
    std::optional<int> font;
    // The font is adopted in the same table change that points the slots at it, so the table does
    // not name a font the engine has yet to take in.
    router_.ChangeTable([&](PlayTable& table) {
        if (prepared) {
            font = engine_.Adopt(std::move(*prepared));
            loadedFonts_.push_back(*font);
        }
        // Set before the slot loop, because FromBankFile reads it. With no font it becomes empty,
        // and the bank's file slots then fall silent.
        bankFonts_[static_cast<size_t>(plan.bank)] = font;
        for (int slot = 0; slot < kTablePrograms; ++slot) {
            const SlotSound& sound = plan.slots[static_cast<size_t>(slot)];
            if (sound.from == SlotSound::From::OwnLoad) {
                continue; // plays its own font
            }
            // The slot has no sound of its own any more. Its stored samples go too, since
            // RestoredSlot prefers them to the slot's source file.
            slotFonts_.erase({plan.bank, slot});
            std::error_code ignored;
            std::filesystem::remove(StoredSlot(plan.bank, slot), ignored);
            table.Set(plan.bank, slot,
                      sound.from == SlotSound::From::BankFile ? FromBankFile(plan.bank, sound.preset)
                                                              : std::nullopt);
        }
        if (plan.bank == 0) {
            // Drum kits are taken from bank 0's font alone. Kit 8 maps to bank 128, program 8 if
            // the image lists that preset; a kit it does not list is cleared, so none keeps
            // pointing at the previous font.
            for (int kit = 0; kit < kTablePrograms; ++kit) {
                const PresetNumber number{kDrumKitBank, static_cast<uint16_t>(kit)};
                const bool present = image && std::find(image->presets.begin(), image->presets.end(),
                                                        number) != image->presets.end();
                table.SetDrumKit(kit, font && present ? std::optional<FontPreset>({*font, kDrumKitBank, kit})
                                                      : std::nullopt);
            }
        }
    });
    if (plan.bank == 0) {
        SetStatus(kBankZeroLine, EmulationStatus(plan.emulation, font.has_value()));
    }
    // Slots loaded alone that have no font yet: what a restarted card loads again.
    for (int slot = 0; slot < kTablePrograms; ++slot) {
        const SlotSound& sound = plan.slots[static_cast<size_t>(slot)];
        // After a start slotFonts_ is empty, so each such slot is restored. On a later bank change
        // a slot with an entry, say {1, 5}, keeps its font and is skipped. This runs after the
        // table change above because InstallSlot makes one of its own.
        if (sound.from == SlotSound::From::OwnLoad && slotFonts_.count({plan.bank, slot}) == 0) {
            InstallSlot({plan.bank, slot, RestoredSlot(plan.bank, slot, sound.preset), sound});
        }
    }
    UnloadUnused();
}

// Gives one slot its own preset, the bank file's, or nothing. An own load without a usable image
// counts as nothing, and one whose font the engine refuses leaves the slot silent.
void CardSynth::InstallSlot(SlotLoad load) {
    std::optional<FontPreset> preset;
    const bool ownLoad =
        load.sound.from == SlotSound::From::OwnLoad && load.image && !load.image->presets.empty();
    // A compressed font another slot already plays whole is not decoded again.
    const std::string compressed = ownLoad && load.image->compressed ? FileIdentity(load.image->file) : "";
    std::optional<int> shared;
    // An empty identity, from an uncompressed image or a failed fstat, must not match, or
    // unrelated fonts would be shared.
    if (const auto found = compressedFonts_.find(compressed);
        !compressed.empty() && found != compressedFonts_.end()) {
        shared = found->second;
    }
    std::optional<PreparedFont> prepared =
        ownLoad && !shared ? engine_.Prepare(load.image->Bytes()) : std::nullopt;
    router_.ChangeTable([&](PlayTable& table) {
        if (prepared || shared) {
            const int font = shared ? *shared : engine_.Adopt(std::move(*prepared));
            // A shared font is already in loadedFonts_. Listing it twice would make UnloadUnused
            // unload it twice.
            if (!shared) {
                loadedFonts_.push_back(font);
                if (!compressed.empty()) {
                    compressedFonts_[compressed] = font;
                }
            }
            slotFonts_[{load.bank, load.slot}] = font;
            // The image holds the one preset: its numbers, whether it came from the file or the store.
            preset = FontPreset{font, load.image->presets.front().bank, load.image->presets.front().program};
        } else if (!ownLoad) {
            slotFonts_.erase({load.bank, load.slot});
            if (load.sound.from == SlotSound::From::BankFile) {
                preset = FromBankFile(load.bank, load.sound.preset);
            }
        }
        // Set in every case: an empty preset silences what the slot played before.
        table.Set(load.bank, load.slot, preset);
    });
    UnloadUnused();
    // Once it plays: the sample store follows the slot.
    const std::filesystem::path stored = StoredSlot(load.bank, load.slot);
    std::error_code ignored;
    if (stored.empty()) {
        return;
    }
    if (ownLoad && preset) {
        if (load.image->compressed) {
            // Played from its own file, which a restarted card takes again: what an earlier load
            // left in the store must not come back instead.
            std::filesystem::remove(stored, ignored);
            return;
        }
        if (load.image->image == nullptr) {
            return; // played from the stored file itself
        }
        // An error here needs no check of its own: without the folder the write below fails and
        // sets the failure line.
        std::filesystem::create_directories(sampleStore_, ignored);
        if (!platform::ReplaceFile(stored,
                                   std::string_view(reinterpret_cast<const char*>(load.image->image->data()),
                                                    load.image->image->size()))) {
            SetStatus(kFailureLine, "Bank " + std::to_string(load.bank) + " slot " + std::to_string(load.slot) +
                                        " plays, but its samples could not be kept in " + stored.string() +
                                        ": after a restart it plays only while the file it came from is there");
        }
    } else {
        // The slot has no own sound that plays, so samples left from an earlier load must not
        // return after a restart.
        std::filesystem::remove(stored, ignored);
    }
}

std::filesystem::path CardSynth::StoredSlot(int bank, int slot) const {
    if (sampleStore_.empty()) {
        return {};
    }
    char name[16];
    // Bank 1, slot 64 gives "B001S064.SF2": 12 characters and the terminator, within the 16.
    // Changing the pattern would orphan what earlier runs stored.
    std::snprintf(name, sizeof name, "B%03dS%03d.SF2", bank, slot);
    return sampleStore_ / name;
}

std::optional<PlayableImage> CardSynth::RestoredSlot(int bank, int slot, const PresetSource& preset) const {
    const std::filesystem::path stored = StoredSlot(bank, slot);
    std::error_code error;
    if (!stored.empty() && std::filesystem::is_regular_file(stored, error)) {
        // A stored file that cannot be read is passed over, and the slot's source file is tried
        // instead. The stored file holds a single preset, so no preset number is given; the source
        // may hold many and needs one.
        if (auto image = ReadPlayableImage(stored)) {
            return image;
        }
    }
    return preset.file.empty() ? std::nullopt
                               : ReadPlayableImage(preset.file, PresetNumber{preset.bank, preset.program});
}

std::optional<FontPreset> CardSynth::FromBankFile(int bank, const PresetSource& preset) const {
    const auto& font = bankFonts_[static_cast<size_t>(bank)];
    if (!font) {
        return std::nullopt;
    }
    return FontPreset{*font, preset.bank, preset.program};
}

void CardSynth::UnloadUnused() {
    // The predicate unloads as it tests, which works because remove_if applies it exactly once to
    // each element. With fonts 3, 4 and 5 loaded and 4 out of the table, 4 is unloaded and 3 and 5
    // remain. Call it after the table change, when the replaced font is no longer referenced.
    const auto unused = std::remove_if(loadedFonts_.begin(), loadedFonts_.end(), [this](int font) {
        if (router_.TableUses(font)) {
            return false;
        }
        engine_.UnloadFont(font);
        // Forgotten along with the font, or the next slot from the same file would be pointed at a
        // font that is gone.
        std::erase_if(compressedFonts_, [font](const auto& each) { return each.second == font; });
        return true;
    });
    loadedFonts_.erase(unused, loadedFonts_.end());
}

} // namespace card::synth
