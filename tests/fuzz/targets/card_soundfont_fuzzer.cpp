// libFuzzer target: any byte string as an SBK file that the card loads into a bank.
#include "card/aweman/sbk_contents.h"
#include "tests/fuzz/targets/input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto contents = card::ReadSbkContents(fuzzing::WriteInput(data, size, "BANK.SBK"));
    if (contents) {
        for (int32_t program = -1; program <= 128; program += 43) {
            contents->FindProgram(program);
        }
    }
    return 0;
}
