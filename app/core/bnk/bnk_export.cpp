/*
 * Turns entry texts into the lines of a bank file, in the order given. Each text is parsed into a
 * BankEntry and tested for what the loader can take; an entry that fails goes with its reason to
 * `left`, the others each add one line to `text`. Nothing is written to disk here, so the caller
 * decides what to do with a partial result.
 */
#include "app/core/bnk/bnk_export.h"

#include "app/core/bank/bank_entry.h"
#include "app/core/bank/entry_text.h"
#include "platform/paths.h"

namespace kestravo::bnk {

namespace {

// The loader splits a line at blanks and its mapping at ":", and "#" may start a comment.
bool LoaderCanName(const std::string& hostPath) {
    return hostPath.find_first_of(" \t:#") == std::string::npos;
}

} // namespace

Preset EntrySource(const std::string& entryText) {
    const BankEntry entry(entryText);
    // The key is kAny because an entry stands for a whole preset; PresetText then leaves the key
    // out.
    return {entry.number(), entry.sourceBank(), kAny};
}

Export BankFileText(const std::vector<std::string>& entries, const std::string& currentBankFile) {
    Export result;
    result.text = "# Virtual bank " + currentBankFile +
                  ", written by KESTRAVO\n"
                  "# font preset/bank : card preset/bank : font, name\n";
    for (const std::string& text : entries) {
        const BankEntry entry(text);
        const std::string& file = entry.file();
        auto leave = [&](const std::string& reason) { result.left.push_back(text + " - " + reason); };
        if (entry.isWave()) {
            leave("a WAV file, which the loader does not take");
            continue;
        }
        const auto host = platform::ResolveDosPath(file);
        if (!host) {
            leave("the font was not found");
            continue;
        }
        if (!LoaderCanName(host->string())) {
            leave("the loader cannot read a font path with a blank, \":\" or \"#\"");
            continue;
        }
        const Preset map{entry.patch(), entry.bank(), kAny};
        // Source comes before map: preset 0 of font bank 128, placed on patch 0 of bank 1, gives
        // "0/128:0/1:/fonts/gm.sf2", followed by a blank and the display name if there is one.
        std::string line = PresetText(EntrySource(text)) + ":" + PresetText(map) + ":" + host->string();
        if (const std::string& name = entry.displayName(); !name.empty())
            line += " " + name;
        result.text += line + "\n";
    }
    return result;
}

} // namespace kestravo::bnk
