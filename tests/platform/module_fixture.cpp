// A module for the loader tests, with one entry.
extern "C" __attribute__((visibility("default"))) int TestModuleAnswer() {
    return 42;
}
