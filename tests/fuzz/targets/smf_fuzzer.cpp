// libFuzzer target: any byte string as a Standard MIDI File handed to the sequencer.
#include "platform/midi/playable_smf.h"
#include "tests/fuzz/targets/input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    const auto playable = platform::midi::PlayableSmf(bytes);
    if (playable) {
        // What is kept is a file the check accepts as it is.
        const auto again = platform::midi::PlayableSmf(*playable);
        fuzzing::Check(again && *again == *playable, "the kept file passes the check unchanged");
    }
    return 0;
}
