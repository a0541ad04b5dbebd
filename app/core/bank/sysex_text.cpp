#include "app/core/bank/sysex_text.h"

#include "app/core/bank/entry_text.h"

#include <cstdio>

namespace kestravo {

namespace {

constexpr unsigned char kFirstNonAscii = 0x80;

std::string Hex(unsigned char byte) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%X", byte);
    return digits;
}

} // namespace

std::optional<std::string> SysExText(std::string_view bankFile, const SysExTextParts& parts) {
    const std::string trimmed = TrimBlanks(parts.separator);
    const std::string separator = trimmed.empty() ? std::string(" ") : trimmed;
    std::string path;
    for (const char character : bankFile) {
        const auto byte = static_cast<unsigned char>(character);
        if (byte >= kFirstNonAscii) {
            return std::nullopt;
        }
        if (!path.empty()) {
            path += separator;
        }
        path += Hex(byte);
    }
    std::string text;
    if (const std::string prev = TrimBlanks(parts.prev); !prev.empty()) {
        text += prev;
        text += separator;
    }
    text += path;
    if (const std::string post = TrimBlanks(parts.post); !post.empty()) {
        text += separator;
        text += post;
    }
    return text;
}

void CopySysExToClipboard(const std::string& currentBankFile, const std::string& settingsFile,
                          TextClipboard& clipboard, UserPrompts& prompts) {
    const auto text = SysExText(currentBankFile, ReadSysExTextParts(settingsFile));
    if (!text) {
        prompts.ShowMessage(kSysExNeedsAscii);
        return;
    }
    clipboard.SetText(*text);
}

} // namespace kestravo
