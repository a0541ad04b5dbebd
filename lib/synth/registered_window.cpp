#include "synth/registered_window.h"

namespace talmiron {

namespace {
uint16_t registeredWindow = 0;
} // namespace

uint16_t RegisteredWindow() {
    return registeredWindow;
}

void SetRegisteredWindow(uint16_t window) {
    registeredWindow = window;
}

} // namespace talmiron
