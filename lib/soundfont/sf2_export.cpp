#include "lib/soundfont/sf2_export.h"

#include "lib/soundfont/format/sf2_composer.h"
#include "platform/file_replace.h"
#include "platform/paths.h"

#include <chrono>
#include <ctime>
#include <map>
#include <memory>

namespace soundfont {

namespace {

// ISFT: the program that made the file.
constexpr const char* kSoftware = "KESTRAVO";

// ICRD as SoundFont 2 writes dates: "December 21, 2026".
std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[40] = {};
    std::strftime(text, sizeof text, "%B %e, %Y", &local);
    std::string date(text);
    if (const auto doubled = date.find("  "); doubled != std::string::npos) {
        date.erase(doubled, 1); // %e pads single-digit days with a blank
    }
    return date;
}

// The bank files of one export, each known by the opened file's identity (device and inode), so a
// file named through several spellings ("C:\SF\A.SF2", "c:/sf/a.sf2", "Z:\...", a link) is read once
// and its samples stored once. A file that cannot be opened is known by its spelling.
class BankFiles {
public:
    explicit BankFiles(Sf2Composer& composer) : composer_(composer) {}

    // The composer's key of the file, read on first use; the SBK result code of reading it.
    SbkResult Add(const std::string& spelling, std::string& key) {
        const auto known = keys_.find(spelling);
        if (known != keys_.end()) {
            key = known->second;
            return composer_.AddBank(key, nullptr); // known: nothing is read again
        }
        const auto host = platform::ResolveDosPath(spelling);
        std::unique_ptr<FileSource> source = host ? FileSource::Open(*host) : nullptr;
        key = spelling;
        if (source) {
            const FileSource::Identity identity = source->FileIdentity();
            key = std::to_string(identity.device) + ":" + std::to_string(identity.inode);
        }
        keys_[spelling] = key;
        return composer_.AddBank(key, std::move(source));
    }

private:
    Sf2Composer& composer_;
    std::map<std::string, std::string> keys_; // spelling -> key
};

int16_t TakePreset(Sf2Composer& composer, BankFiles& files, const AWESF2PRESET& preset) {
    if (preset.file == nullptr || preset.bank < 0 || preset.bank > 127 || preset.program < 0 ||
        preset.program > 127) {
        return kSf2PresetMissing;
    }
    std::string key;
    const SbkResult read = files.Add(preset.file, key);
    if (read != SbkResult::Ok) {
        return static_cast<int16_t>(read);
    }
    if (composer.Bank(key)->HasCompressedSamples()) {
        return kSf2PresetCompressed;
    }
    const auto index = FindSource(*composer.Bank(key), preset.preset);
    const Sf2Preset as{preset.name != nullptr ? preset.name : "", static_cast<uint16_t>(preset.bank),
                       static_cast<uint16_t>(preset.program),
                       preset.soundName != nullptr ? preset.soundName : ""};
    return index && composer.AddPreset(key, *index, as) ? 0 : kSf2PresetMissing;
}

} // namespace

int16_t WriteSf2File(const char* outFile, const char* bankName, const AWESF2PRESET* presets, uint16_t count,
                     int16_t* results) {
    const auto target = outFile != nullptr ? platform::HostPathForWrite(outFile) : std::nullopt;
    if (!target) {
        return static_cast<int16_t>(Sf2ExportResult::CannotCreate);
    }
    Sf2Composer composer;
    BankFiles files(composer);
    bool any = false;
    for (uint16_t i = 0; presets != nullptr && i < count; ++i) {
        const int16_t result = TakePreset(composer, files, presets[i]);
        any = any || result == 0;
        if (results != nullptr) {
            results[i] = result;
        }
    }
    if (!any) {
        return static_cast<int16_t>(Sf2ExportResult::NothingToWrite);
    }
    // The samples go from the bank files straight into the new file: no image of them in memory.
    const auto replacement = platform::FileReplacement::Begin(*target);
    auto sink = replacement ? FileSink::Over(replacement->Descriptor()) : nullptr;
    if (!sink) {
        return static_cast<int16_t>(Sf2ExportResult::CannotCreate);
    }
    bool complete = composer.Write({bankName != nullptr ? bankName : "", Today(), kSoftware}, *sink);
    complete = sink->Close() && complete;
    if (!complete) {
        return static_cast<int16_t>(Sf2ExportResult::WriteFailed);
    }
    return static_cast<int16_t>(replacement->Commit() ? Sf2ExportResult::Written
                                                      : Sf2ExportResult::CannotCreate);
}

} // namespace soundfont
