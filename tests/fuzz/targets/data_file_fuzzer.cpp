// libFuzzer target: any byte string as KESTRAVO.DAT, read for the SoundFont parameters, the MIDI
// controllers and the effect descriptions.
#include "app/core/startup/data_file.h"
#include "app/panels/fx/fx_data.h"
#include "tests/fuzz/targets/input_file.h"

using namespace kestravo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = fuzzing::WriteInput(data, size, "KESTRAVO.DAT");
    for (const auto& parameter : ReadSoundFontParameters(file)) {
        fuzzing::Check(parameter.number >= 0 && parameter.number <= 127,
                       "parameter numbers are generator numbers");
    }
    for (const auto& controller : ReadMidiControllers(file)) {
        fuzzing::Check(controller.value >= 0 && controller.value <= 127,
                       "controller values are MIDI data bytes");
    }
    ReadFxDescriptions(file);
    return 0;
}
