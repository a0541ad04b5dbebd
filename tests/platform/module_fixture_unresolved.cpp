// A module whose load fails: it needs a function that no library defines.
extern "C" int KestravoFunctionThatNobodyDefines();

extern "C" __attribute__((visibility("default"))) int TestModuleAnswer() {
    return KestravoFunctionThatNobodyDefines();
}
