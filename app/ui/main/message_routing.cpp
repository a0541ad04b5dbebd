#include "app/ui/main/message_routing.h"

#include "app/core/bank/bank_switch.h"
#include "app/core/common/text_case.h"
#include "platform/text_helpers.h"

#include <array>

namespace kestravo {

namespace {

constexpr uint16_t kDroppedFileCapacity = 256;

} // namespace

DropKind DropKindFor(const std::string& path) {
    if (path.find(".AWB") != std::string::npos) {
        return DropKind::VirtualBank;
    }
    if (path.find(".SBK") != std::string::npos || path.find(".SF2") != std::string::npos ||
        path.find(".SF3") != std::string::npos) {
        return DropKind::SbkFile;
    }
    return DropKind::Ignored;
}

MessageRouting::MessageRouting(const TalmironApi& talmiron, WindowParts parts, MainServices& services,
                               BankFile& bankFile, SynthPanels panels)
    : talmiron_(talmiron), parts_(parts), services_(services), bankFile_(bankFile), panels_(panels) {}

void MessageRouting::FilesDropped(uint16_t drop) {
    std::array<char, kDroppedFileCapacity> buffer;
    buffer.fill(' ');
    talmiron_.AWEGETDROPPEDFILE(drop, buffer.data(), kDroppedFileCapacity);
    buffer.back() = '\0';
    OpenDroppedFile(TrimBlanks(platform::ZeroCut(std::string_view(buffer.data(), buffer.size()))));
}

void MessageRouting::OpenDroppedFile(const std::string& path) {
    switch (DropKindFor(path)) {
    case DropKind::VirtualBank:
        bankFile_.LoadBank(path);
        break;
    case DropKind::SbkFile:
        panels_.awe32.LoadSbkIntoBank(path);
        break;
    case DropKind::Ignored:
        break;
    }
}

void MessageRouting::PostedMessage(uint16_t message, uint16_t, intptr_t lParam) {
    switch (message) {
    case kWmUserLoadBank:
        // The SysEx driver asks for a bank: loaded as the user's choice of it would be.
        if (const std::string path = BankSwitchPath(talmiron_, lParam); !path.empty()) {
            bankFile_.LoadBank(path);
        }
        break;
    case kWmUserNotify:
        panels_.fx.types().ShowEffectTypes();
        break;
    case kMmMimData: {
        uint16_t note = 0;
        uint16_t velocity = 0;
        if (talmiron_.AWECHECKMIDIDATA(static_cast<uint32_t>(lParam), &note, &velocity) != 0) {
            parts_.keyboard->ShowKey(note, velocity, false);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace kestravo
