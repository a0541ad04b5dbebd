#include "app/core/bank/sysex_file.h"

#include "app/core/bank/entry_text.h"
#include "app/core/bank/sysex_text.h"
#include "contracts/midi_status.h"
#include "platform/file_replace.h"
#include "platform/paths.h"
#include "platform/text_helpers.h"

#include <cctype>

namespace kestravo {

namespace {

constexpr uint8_t kSysExStart = contracts::midi::kSysExStart;
constexpr uint8_t kSysExEnd = contracts::midi::kSysExEnd;
constexpr uint8_t kFirstStatusByte = contracts::midi::kFirstStatus;
constexpr uint16_t kTicksPerQuarter = 480;
constexpr int kMidiFileType = 2;

void PutBig(Bytes& out, uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

void PutVariableLength(Bytes& out, uint32_t value) {
    uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1) {
        out.push_back(static_cast<uint8_t>(groups[--count] | 0x80));
    }
    out.push_back(groups[0]);
}

std::optional<uint8_t> HexByte(std::string_view token) {
    if (token.empty() || token.size() > 2) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (const char c : token) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
        value =
            value * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c))
                                                   ? c - '0'
                                                   : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10);
    }
    return static_cast<uint8_t>(value);
}

bool IsMidiFileName(const std::string& path) {
    const std::string upper = UpperCase(path);
    return upper.ends_with(".MID") || upper.ends_with(".MIDI");
}

bool IsSysExFileName(const std::string& path) {
    return UpperCase(path).ends_with(".SYX");
}

std::string WithoutExtension(const std::string& title) {
    const size_t dot = title.rfind('.');
    return dot == std::string::npos || dot == 0 ? title : title.substr(0, dot);
}

} // namespace

std::optional<Bytes> SysExMessageBytes(std::string_view text, std::string_view separator) {
    std::string spaced(text);
    if (!separator.empty()) {
        for (size_t at = spaced.find(separator); at != std::string::npos;
             at = spaced.find(separator, at + 1)) {
            spaced.replace(at, separator.size(), " ");
        }
    }
    Bytes bytes;
    size_t at = 0;
    while (at < spaced.size()) {
        if (spaced[at] == ' ' || spaced[at] == '\t') {
            ++at;
            continue;
        }
        const size_t end = spaced.find_first_of(" \t", at);
        const auto byte =
            HexByte(std::string_view(spaced).substr(at, end == std::string::npos ? end : end - at));
        if (!byte) {
            return std::nullopt;
        }
        bytes.push_back(*byte);
        at = end == std::string::npos ? spaced.size() : end;
    }
    if (bytes.size() < 2 || bytes.front() != kSysExStart || bytes.back() != kSysExEnd) {
        return std::nullopt;
    }
    for (size_t i = 1; i + 1 < bytes.size(); ++i) {
        if (bytes[i] >= kFirstStatusByte) {
            return std::nullopt;
        }
    }
    return bytes;
}

Bytes OneEventMidiFile(const Bytes& message) {
    Bytes track;
    track.push_back(0); // tick 0
    track.push_back(kSysExStart);
    PutVariableLength(track, static_cast<uint32_t>(message.size() - 1));
    track.insert(track.end(), message.begin() + 1, message.end());
    const uint8_t endOfTrack[] = {0x00, 0xFF, 0x2F, 0x00};
    track.insert(track.end(), std::begin(endOfTrack), std::end(endOfTrack));

    Bytes file = {'M', 'T', 'h', 'd'};
    PutBig(file, 6, 4);
    PutBig(file, 0, 2); // format 0
    PutBig(file, 1, 2); // one track
    PutBig(file, kTicksPerQuarter, 2);
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    PutBig(file, static_cast<uint32_t>(track.size()), 4);
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

FileDialogRequest SysExFileDialogRequest(const std::string& currentBankFile, const std::string& startFolder) {
    FileDialogRequest request;
    request.title = "Save SysEx Message";
    request.fileName = WithoutExtension(platform::FileTitle(currentBankFile)) + ".syx";
    request.filter = "SysEx File (*.SYX)|*.syx|MIDI File (*.MID)|*.mid|All files (*.*)|*.*";
    request.defaultExtension = "syx";
    request.flags = kHideReadOnly | kPathMustExist;
    request.initialFolder = startFolder;
    return request;
}

SysExFileOutcome SaveSysExFile(const std::string& currentBankFile, const std::string& settingsFile,
                               UserPrompts& prompts, const std::string& startFolder) {
    const SysExTextParts parts = ReadSysExTextParts(settingsFile);
    const auto text = SysExText(currentBankFile, parts);
    if (!text) {
        prompts.ShowMessage(kSysExNeedsAscii);
        return SysExFileOutcome::Failed;
    }
    const std::string separator = TrimBlanks(parts.separator);
    const auto message = SysExMessageBytes(*text, separator);
    if (!message) {
        prompts.ShowMessage(kSysExNotAMessage);
        return SysExFileOutcome::Failed;
    }
    const auto chosen =
        ChooseFileToReplaceWithType(prompts, SysExFileDialogRequest(currentBankFile, startFolder));
    if (!chosen) {
        return SysExFileOutcome::Cancelled;
    }
    const bool midi = IsMidiFileName(chosen->path) ||
                      (chosen->filterIndex == kMidiFileType && !IsSysExFileName(chosen->path));
    const Bytes bytes = midi ? OneEventMidiFile(*message) : *message;
    const auto path = platform::HostPathForWrite(chosen->path);
    if (!path || !platform::ReplaceFile(
                     *path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
        prompts.ShowMessage("The SysEx message could not be written to " + chosen->path + " !");
        return SysExFileOutcome::Failed;
    }
    return SysExFileOutcome::Written;
}

} // namespace kestravo
