// libFuzzer target: any byte string as FX.DAT, the user's effect sets: read, with KESTRAVO.DAT's
// factory sets as the fallback, then saved and read again.
#include "app/panels/fx/fx_data.h"
#include "lib/midi/text_utilities.h"
#include "tests/fuzz/targets/input_file.h"

using namespace kestravo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string fxFile = fuzzing::WriteInput(data, size, "FX.DAT");
    const std::string dataFile = fuzzing::WriteInput(data, size, "KESTRAVO.DAT");
    const FxSetTable sets = LoadFxSets(fxFile, dataFile, talmiron::UtilHex);
    for (const auto& set : sets) {
        FxSetLine(set);
    }
    // What is saved reads back as it was.
    const std::string saved = (fuzzing::ScratchFolder() / "SAVED.DAT").string();
    if (SaveFxSets(saved, sets)) {
        FxSetTable kept;
        for (const auto& set : sets) {
            if (set.kind != FxSet::Deleted) {
                kept.push_back(set);
            }
        }
        fuzzing::Check(ReadFxSets(saved, talmiron::UtilHex) == kept,
                       "saved effect sets read back as they were");
    }
    return 0;
}
