/*
 * Reads and sets the manager's reverb and chorus types through ManagerRequest, using one zeroed
 * ManagerEffectsRecord per call. Setting also records the pair in SBWIN.INI and then posts a
 * notice, in that order, so the settings are already written when the window hears of it.
 */
#include "lib/manager/effect_types.h"

#include "lib/manager/manager_binding.h"
#include "lib/manager/protocol/manager_protocol.h"
#include "lib/manager/registered_window.h"
#include "lib/manager/sbwin_settings.h"
#include "platform/messages.h"

#include <cstdio>
#include <cstring>

namespace talmiron {

namespace {
using manager_protocol::ManagerEffectsRecord;
} // namespace

uint32_t GetEffectTypes() {
    ManagerEffectsRecord record{};
    ManagerRequest(kGetEffectsRequest, reinterpret_cast<intptr_t>(&record), 0);
    uint32_t types = 0;
    // Copies reverb and chorus together, as they lie side by side in the packed record: reverb 4
    // and chorus 2 give 0x00020004. A request that never reached the manager leaves the zeros.
    std::memcpy(&types, reinterpret_cast<const uint8_t*>(&record) + offsetof(ManagerEffectsRecord, reverb),
                sizeof types);
    return types;
}

int32_t SetEffectTypes(int16_t reverb, int16_t chorus) {
    ManagerEffectsRecord record{};
    record.mode = 0;
    record.reverb = static_cast<uint16_t>(reverb);
    record.chorus = static_cast<uint16_t>(chorus);
    const int32_t result = ManagerRequest(kSetEffectsRequest, reinterpret_cast<intptr_t>(&record), 0);

    // The longest pair, "-32768 -32768", takes 14 bytes with its zero.
    char variations[16];
    std::snprintf(variations, sizeof variations, "%d %d", static_cast<int>(reverb), static_cast<int>(chorus));
    WriteSbwinText(kAwe32Section, contracts::sbwin::kEffectsTypeKey, "0");
    WriteSbwinText(kAwe32Section, contracts::sbwin::kTypeVariationsKey, variations);

    if (const uint16_t window = RegisteredWindow(); window != 0) {
        platform::PostMessage(window, kNotifyMessage, 0, 0);
    }
    return result;
}

} // namespace talmiron
