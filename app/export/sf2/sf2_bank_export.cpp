/*
 * Turns the entries of a virtual bank into presets and has the library write them to one SoundFont
 * 2 file in a single call. Entries that cannot be used are sorted out first; the rest go into the
 * parallel lists files, names and taken, where one index means one entry. The library's results
 * use the same index, which leads each failure back to its entry text. The report therefore
 * gathers left out entries both before and after the call.
 */
#include "app/export/sf2/sf2_bank_export.h"

#include "app/core/bank/bank_entry.h"
#include "app/core/bank/entry_text.h"
#include "app/core/common/private_temp_folder.h"
#include "platform/paths.h"

namespace kestravo {

namespace {

// The first two codes are compared with the result of the whole call, the third with the result of
// a single preset.
constexpr int16_t kWritten = 0;
constexpr int16_t kNothingToWrite = 3;
constexpr int16_t kPresetCompressed = 7;

// Each entry starts with its own line break, so the list can directly follow the colon of a
// message.
std::string Listed(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries) {
        text += "\n" + entry;
    }
    return text;
}

} // namespace

std::string Sf2CannotWriteMessage(const std::string& outFile) {
    return "The SoundFont 2 file " + outFile + " could not be written !";
}

Sf2ExportReport Sf2BankExport::Export(const std::vector<std::string>& entries, const std::string& bankName,
                                      const std::string& outFile) {
    Sf2ExportReport report;
    // Must outlive the library call, which reads the converted WAV files from this folder.
    const PrivateTempFolder converted;
    // The texts the presets point at must live until the library has read them.
    std::vector<std::string> files;
    std::vector<std::string> names;
    std::vector<BankEntry> taken;
    files.reserve(entries.size());
    names.reserve(entries.size());
    for (const std::string& text : entries) {
        const BankEntry entry(text);
        const std::string& file = entry.file();
        if (file.empty() || !platform::FileExists(file)) {
            report.leftOut.push_back(text);
            continue;
        }
        // The preset loop below dereferences the source number of entries that are no WAV files,
        // so none without a number may pass.
        if (!entry.sourceNumber()) {
            report.leftOut.push_back(text); // a preset of a bank no source number names
            continue;
        }
        if (entry.isWave()) {
            // The name comes from the number of files accepted so far: after two, the next is
            // WAVE2.SBK. A failed conversion adds no file, so its name is used again.
            const std::string sbk = converted.PathOf("WAVE" + std::to_string(files.size()) + ".SBK");
            if (!converted.ok() || waves_.WriteWaveSbk(text, sbk) != 0) {
                report.leftOut.push_back(text);
                continue;
            }
            files.push_back(sbk);
        } else {
            files.push_back(file);
        }
        // Reached only by accepted entries, which keeps the three lists equally long.
        names.push_back(entry.displayName());
        taken.push_back(entry);
    }
    std::vector<AWESF2PRESET> presets;
    // The pointers are taken only now that files and names have stopped growing; a reallocation
    // could move the strings and leave the presets pointing at freed memory.
    for (size_t i = 0; i < taken.size(); ++i) {
        const bool wav = taken[i].isWave();
        // A converted WAV file's instrument and samples carry its name, not the conversion's own.
        presets.push_back({static_cast<int16_t>(taken[i].bank()), static_cast<int16_t>(taken[i].patch()),
                           static_cast<int16_t>(wav ? 0 : *taken[i].sourceNumber()), files[i].c_str(),
                           names[i].c_str(), wav ? names[i].c_str() : nullptr});
    }
    // One result per preset. With no presets the library is not called, and the result is set to
    // kNothingToWrite.
    std::vector<int16_t> results(presets.size(), 0);
    const int16_t result = presets.empty()
                               ? kNothingToWrite
                               : talmiron_.AWEWRITESF2(outFile.c_str(), bankName.c_str(), presets.data(),
                                                       static_cast<uint16_t>(presets.size()), results.data());
    std::vector<std::string> compressed;
    for (size_t i = 0; i < taken.size(); ++i) {
        if (results[i] != 0) {
            report.leftOut.push_back(taken[i].text());
        }
        // A compressed preset is in leftOut as well, because its code is not 0; this second list
        // only serves the extra explanation.
        if (results[i] == kPresetCompressed) {
            compressed.push_back(taken[i].text());
        }
    }
    report.written = result == kWritten;
    if (result == kNothingToWrite) {
        report.message = entries.empty() ? "The virtual bank is empty: there is nothing to export !"
                                         : "Nothing was exported: no entry's file is there or can be read:" +
                                               Listed(report.leftOut);
    } else if (!report.written) {
        report.message = Sf2CannotWriteMessage(outFile);
    } else if (!report.leftOut.empty()) {
        report.message = "The SoundFont 2 file was written without these entries, whose files are missing or "
                         "cannot be read:" +
                         Listed(report.leftOut);
    }
    // A compressed entry also makes leftOut non-empty, so each branch above has already set a
    // message and this text always follows one.
    if (!compressed.empty()) {
        report.message += "\n\nThese entries come from a compressed SoundFont (SF3), whose samples cannot be "
                          "exported:" +
                          Listed(compressed);
    }
    return report;
}

} // namespace kestravo
