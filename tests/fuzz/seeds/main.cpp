// Writes the seed corpus of every fuzz target: <folder>/<target>/...
#include "tests/fuzz/seeds/seeds.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fuzz_seeds <corpus folder>\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const auto folder = [&root](const char* target) {
        std::filesystem::create_directories(root / target);
        return root / target;
    };
    fuzzseeds::WriteSoundFontSeeds(folder("soundfont_fuzzer"));
    fuzzseeds::WriteSoundFontSeeds(folder("card_soundfont_fuzzer"));
    fuzzseeds::WriteMidiFileSeeds(folder("smf_fuzzer"));
    fuzzseeds::WriteProfileSeeds(folder("profile_fuzzer"));
    fuzzseeds::WriteDataFileSeeds(folder("data_file_fuzzer"));
    fuzzseeds::WriteFxSetSeeds(folder("fx_data_fuzzer"));
    fuzzseeds::WriteAwbSeeds(folder("instrument_list_fuzzer"));
    fuzzseeds::WriteAwbSeeds(folder("bank_file_fuzzer"));
    fuzzseeds::WriteSoundFontSeeds(folder("instrument_list_fuzzer"));
    return 0;
}
