#pragma once
// The SysEx message that makes the application switch to a bank file, as text for a sequencer song
// (Copy SysEx to Clipboard): "Prev", the path's bytes as hexadecimal numbers, "Post", all joined by
// "Seperator" (section "SysEx" of KESTRAVO.INI).
#include "app/core/common/text_clipboard.h"
#include "app/core/common/user_prompts.h"
#include "app/core/startup/settings.h"

#include <optional>
#include <string>
#include <string_view>

namespace kestravo {

// Shown instead of copying a text that no MIDI device would pass.
inline constexpr const char* kSysExNeedsAscii =
    "The path of the bank file holds characters beyond plain ASCII, which a SysEx message cannot "
    "carry ! Save the bank under a path of plain ASCII characters to switch to it by SysEx.";

// With the defaults, C:\A.AWB gives "F0 41 57 45 43 3A 5C 41 2E 41 57 42 F7". Each byte is written in
// upper-case hexadecimal without leading zeros. A SysEx data byte is 0 to 127: a path with a byte
// of 128 or more gives nullopt.
std::optional<std::string> SysExText(std::string_view bankFile, const SysExTextParts& parts);

// The text for the current bank file on the clipboard, the settings read anew; or the message why
// there is none (the clipboard then keeps what it had).
void CopySysExToClipboard(const std::string& currentBankFile, const std::string& settingsFile,
                          TextClipboard& clipboard, UserPrompts& prompts);

} // namespace kestravo
