// libFuzzer target: any byte string as an SBK file that the card loads into a bank.
#include "input_file.h"
#include "sbk_contents.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto contents = card::ReadSbkContents(fuzzing::WriteInput(data, size, "BANK.SBK"));
    if (contents) {
        for (int32_t program = -1; program <= 128; program += 43) {
            contents->FindProgram(program);
        }
    }
    return 0;
}
