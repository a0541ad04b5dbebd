#pragma once
// What reaches the main window from outside: files dropped on it and the messages TALMIRON posts.
#include "app/core/bank/bank_file.h"
#include "app/core/common/talmiron_api.h"
#include "app/ui/main/main_services.h"
#include "app/ui/main/synth_panels.h"
#include "app/ui/main/window_parts.h"
#include "contracts/window_messages.h"

#include <cstdint>
#include <string>

namespace kestravo {

// Messages routed to the main window.
inline constexpr uint16_t kWmUserLoadBank = contracts::messages::kLoadBank;
inline constexpr uint16_t kWmUserNotify = contracts::messages::kNotify;
inline constexpr uint16_t kMmMimData = contracts::messages::kMidiInData;

// What a dropped file is opened as.
enum class DropKind { VirtualBank, SbkFile, Ignored };
// ".AWB" (exact upper case) anywhere in the path, else ".SBK", ".SF2" or ".SF3", else ignored.
DropKind DropKindFor(const std::string& path);

class MessageRouting {
public:
    MessageRouting(const TalmironApi& talmiron, WindowParts parts, MainServices& services, BankFile& bankFile,
                   SynthPanels panels);

    // A drop: the drop handle; only its first file is opened.
    void FilesDropped(uint16_t drop);
    void OpenDroppedFile(const std::string& path);
    // 6024, 6025 and 963.
    void PostedMessage(uint16_t message, uint16_t wParam, intptr_t lParam);

private:
    const TalmironApi& talmiron_;
    WindowParts parts_;
    MainServices& services_;
    BankFile& bankFile_;
    SynthPanels panels_;
};

} // namespace kestravo
