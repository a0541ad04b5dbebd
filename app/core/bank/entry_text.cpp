#include "entry_text.h"

#include "platform/text_helpers.h"
#include "wave_for_converter.h"
#include "talmiron.h"

#include <algorithm>
#include <cctype>

namespace kestravo {

namespace {

constexpr size_t kMarkerPosition = 8;        // position 9, counted from 1
constexpr size_t kFilePosition = 10;         // position 11
constexpr size_t kNumberTailLength = 6;      // " [042]"
constexpr size_t kBankNumberTailLength = 10; // " [128:042]"
constexpr int kLargestNamedNumber = 255;     // a source number holds bank and program in a byte each

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The tail " [sss:nnn]" of an entry with a source bank.
bool HasBankTail(std::string_view text) {
    if (text.size() < kBankNumberTailLength) {
        return false;
    }
    const std::string_view tail = text.substr(text.size() - kBankNumberTailLength);
    return tail.substr(0, 2) == " [" && IsDigit(tail[2]) && IsDigit(tail[3]) && IsDigit(tail[4]) &&
           tail[5] == ':' && IsDigit(tail[6]) && IsDigit(tail[7]) && IsDigit(tail[8]) && tail[9] == ']';
}

bool EndsWithUpper(std::string_view path, std::string_view suffix) {
    return path.size() >= suffix.size() && UpperCase(path.substr(path.size() - suffix.size())) == suffix;
}

std::string_view Part(std::string_view text, size_t from, size_t length) {
    return from >= text.size() ? std::string_view() : text.substr(from, length);
}

} // namespace

std::string ThreeDigits(int value) {
    const int clamped = std::clamp(value, 0, 999);
    std::string digits = std::to_string(clamped);
    return std::string(3 - digits.size(), '0') + digits;
}

int LeadingNumber(std::string_view text) {
    size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) {
        return 0;
    }
    long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = std::min(value * 10 + (text[i] - '0'), 1000000L);
    }
    return static_cast<int>(value);
}

std::string MakeEntryText(int patch, int bank, std::string_view file, std::string_view name, int number,
                          int sourceBank) {
    return ThreeDigits(patch) + ":" + ThreeDigits(bank) + " - " +
           EntrySourceText(file, name, number, sourceBank);
}

std::string EntrySourceText(std::string_view file, std::string_view name, int number, int sourceBank) {
    std::string text(file);
    text += '/';
    text.append(name);
    text += " [";
    if (sourceBank != 0) {
        text += ThreeDigits(sourceBank) + ":";
    }
    return text + ThreeDigits(number) + "]";
}

int EntrySourceBank(std::string_view entryText) {
    return HasBankTail(entryText) ? LeadingNumber(entryText.substr(entryText.size() - 8, 3)) : 0;
}

std::optional<int16_t> EntrySourceNumber(std::string_view entryText) {
    const int number = EntryInstrumentNumber(entryText);
    const int bank = EntrySourceBank(entryText);
    if (bank == 0) {
        return static_cast<int16_t>(number);
    }
    if (bank > kLargestNamedNumber || number > kLargestNamedNumber) {
        return std::nullopt;
    }
    return AWE_SOURCE_NUMBER(bank, number);
}

int EntryPatchIndex(std::string_view entryText) {
    return LeadingNumber(entryText);
}

int EntryBankIndex(std::string_view entryText) {
    return LeadingNumber(Part(entryText, 4, 3));
}

int EntryInstrumentNumber(std::string_view entryText) {
    return LeadingNumber(entryText.size() < 4 ? entryText : entryText.substr(entryText.size() - 4));
}

std::string EntryFile(std::string_view entryText) {
    const auto slash = entryText.find('/');
    if (slash == std::string_view::npos || slash < kFilePosition) {
        return {};
    }
    return std::string(entryText.substr(kFilePosition, slash - kFilePosition));
}

std::string EntryDisplayName(std::string_view entryText) {
    const std::string file = EntryFile(entryText);
    if (IsWavFile(file)) {
        return UpperCase(platform::FileTitle(file));
    }
    const auto slash = entryText.find('/');
    if (slash == std::string_view::npos) {
        return {};
    }
    const size_t nameStart = slash + 1;
    const size_t tail = HasBankTail(entryText) ? kBankNumberTailLength : kNumberTailLength;
    const size_t nameEnd = entryText.size() >= tail ? entryText.size() - tail : 0;
    if (nameEnd <= nameStart) {
        return {};
    }
    return TrimBlanks(entryText.substr(nameStart, nameEnd - nameStart));
}

std::string EntrySlotKey(std::string_view entryText) {
    return std::string(Part(entryText, 0, 7));
}

std::string EntryParameterSetKey(std::string_view entryText) {
    return std::string(Part(entryText, 0, 8)) + EntryFile(entryText);
}

char EntryMarker(std::string_view entryText) {
    return entryText.size() > kMarkerPosition ? entryText[kMarkerPosition] : '\0';
}

std::string WithMarker(std::string_view entryText, char marker) {
    std::string text(entryText);
    if (text.size() > kMarkerPosition) {
        text[kMarkerPosition] = marker;
    }
    return text;
}

bool IsOldLayout(std::string_view value) {
    return value.size() > 4 && value[4] == '-';
}

std::string FromOldLayout(std::string_view value, int bank) {
    if (!IsOldLayout(value)) {
        return std::string(value);
    }
    return std::string(value.substr(0, 3)) + ":" + ThreeDigits(bank) + " - " +
           std::string(Part(value, 6, std::string_view::npos));
}

bool IsWavFile(std::string_view path) {
    return IsAudioFileName(path);
}
bool IsSbkFile(std::string_view path) {
    return EndsWithUpper(path, ".SBK") || EndsWithUpper(path, ".SF2") || EndsWithUpper(path, ".SF3");
}
bool IsAwbFile(std::string_view path) {
    return EndsWithUpper(path, ".AWB");
}

} // namespace kestravo
