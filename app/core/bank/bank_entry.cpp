#include "app/core/bank/bank_entry.h"

#include "app/core/bank/entry_text.h"
#include "lib/exports/talmiron.h"
#include "platform/text_helpers.h"

#include <algorithm>

namespace kestravo {

namespace {

constexpr size_t kBankAt = 4;                // positions 5 to 7
constexpr size_t kIndexDigits = 3;           // "042"
constexpr size_t kMarkerAt = 8;              // position 9, counted from 1
constexpr size_t kFileAt = 10;               // position 11: slot and marker come before
constexpr size_t kNumberTailLength = 6;      // " [042]"
constexpr size_t kBankNumberTailLength = 10; // " [128:042]"
constexpr size_t kNumberLength = 4;          // "042]"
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

std::string_view Part(std::string_view text, size_t from, size_t length = std::string_view::npos) {
    return from >= text.size() ? std::string_view() : text.substr(from, length);
}

std::string SourceText(std::string_view file, std::string_view name, int number, int sourceBank) {
    std::string text(file);
    text += '/';
    text.append(name);
    text += " [";
    if (sourceBank != 0) {
        text += ThreeDigits(sourceBank) + ":";
    }
    return text + ThreeDigits(number) + "]";
}

int Index(int value) {
    return std::clamp(value, 0, kLastIndex);
}

} // namespace

BankEntry::BankEntry(std::string text) : text_(std::move(text)) {
    const std::string_view line(text_);
    patch_ = LeadingNumber(line);
    bank_ = LeadingNumber(Part(line, kBankAt, kIndexDigits));
    marker_ = line.size() > kMarkerAt ? line[kMarkerAt] : '\0';
    number_ = LeadingNumber(line.size() < kNumberLength ? line : line.substr(line.size() - kNumberLength));
    const bool bankTail = HasBankTail(line);
    if (bankTail) {
        sourceBank_ = LeadingNumber(line.substr(line.size() - 8, kIndexDigits));
    }
    const auto slash = line.find('/');
    if (slash == std::string_view::npos) {
        return;
    }
    if (slash >= kFileAt) {
        file_ = std::string(line.substr(kFileAt, slash - kFileAt));
    }
    wave_ = IsWavFile(file_);
    if (wave_) {
        displayName_ = UpperCase(platform::FileTitle(file_));
        return;
    }
    const size_t nameStart = slash + 1;
    const size_t tail = bankTail ? kBankNumberTailLength : kNumberTailLength;
    const size_t nameEnd = line.size() >= tail ? line.size() - tail : 0;
    if (nameEnd > nameStart) {
        displayName_ = TrimBlanks(line.substr(nameStart, nameEnd - nameStart));
    }
}

BankEntry BankEntry::Make(int patch, int bank, std::string_view file, std::string_view name, int number,
                          int sourceBank) {
    return BankEntry(ThreeDigits(patch) + ":" + ThreeDigits(bank) + " - " +
                     SourceText(file, name, number, sourceBank));
}

bool BankEntry::IsOldLayout(std::string_view value) {
    return value.size() > kBankAt && value[kBankAt] == '-';
}

BankEntry BankEntry::FromStored(std::string_view value, int bank) {
    if (!IsOldLayout(value)) {
        return BankEntry(std::string(value));
    }
    return BankEntry(std::string(value.substr(0, kIndexDigits)) + ":" + ThreeDigits(bank) + " - " +
                     std::string(Part(value, 6)));
}

std::optional<int16_t> BankEntry::sourceNumber() const {
    if (sourceBank_ == 0) {
        return static_cast<int16_t>(number_);
    }
    if (sourceBank_ > kLargestNamedNumber || number_ > kLargestNamedNumber) {
        return std::nullopt;
    }
    return AWE_SOURCE_NUMBER(sourceBank_, number_);
}

std::string BankEntry::parameterSetKey() const {
    return std::string(Part(text_, 0, kMarkerAt)) + file_;
}

BankEntry BankEntry::WithMarker(char marker) const {
    if (text_.size() <= kMarkerAt || text_[kMarkerAt] == marker) {
        return *this;
    }
    BankEntry marked = *this;
    marked.text_[kMarkerAt] = marker;
    marked.marker_ = marker;
    return marked;
}

BankEntry BankEntry::WithPatch(int patch) const {
    return BankEntry(ThreeDigits(Index(patch)) + std::string(Part(text_, kIndexDigits)));
}

std::optional<BankEntry> BankEntry::WithBank(int bank) const {
    if (text_.size() < kSlotKeyLength) {
        return std::nullopt;
    }
    return BankEntry(text_.substr(0, kBankAt) + ThreeDigits(Index(bank)) +
                     std::string(Part(text_, kSlotKeyLength)));
}

BankEntry BankEntry::WithSource(std::string_view file, std::string_view name, int number,
                                int sourceBank) const {
    return BankEntry(text_.substr(0, kFileAt) + SourceText(file, name, number, sourceBank));
}

BankEntry BankEntry::WithFile(std::string_view file) const {
    if (file_.empty()) {
        return *this;
    }
    return BankEntry(text_.substr(0, kFileAt) + std::string(file) + text_.substr(kFileAt + file_.size()));
}

} // namespace kestravo
