// The four profile functions over the parsed-file store.
#include "platform/profile.h"

#include "platform/src/ascii_case.h"
#include "platform/src/profile_file_names.h"
#include "platform/src/profile_store.h"
#include "platform/src/profile_values.h"
#include "platform/text_helpers.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>

namespace platform {

using detail::IniDocument;

namespace {

constexpr const char* kWinIni = "WIN.INI";

// Names each followed by a zero, then one more zero. When they do not fit, the list is cut and
// ends in two zeros, and the result is size-2.
uint32_t CopyNameList(const std::vector<std::string_view>& names, char* out, uint32_t size) {
    std::string list;
    for (const auto& name : names) {
        list.append(name);
        list.push_back('\0');
    }
    // "A" and "BC" make 5 bytes with their zeros, so they need a size of 6; the result is 5,
    // without the closing zero.
    if (list.size() + 1 <= size) {
        std::memcpy(out, list.data(), list.size());
        out[list.size()] = '\0';
        return static_cast<uint32_t>(list.size());
    }
    // One byte has no room for two zeros. Size 0 never gets here, as ReadString returns before.
    if (size < 2) {
        out[0] = '\0';
        return 0;
    }
    // The list holds at least `size` bytes here, so the copy stays inside it. For "A" and "BC"
    // with size 5, "A", a zero and "B" are kept, two zeros follow, and the result is 3.
    std::memcpy(out, list.data(), size - 2);
    out[size - 2] = '\0';
    out[size - 1] = '\0';
    return size - 2;
}

bool HasLineBreak(const char* text) {
    // Null passes, because a null key or value asks for a deletion.
    return text != nullptr && std::strpbrk(text, "\r\n") != nullptr;
}

} // namespace

namespace {

// A null section asks for the section names, a null key for the key names of the section. `seen`
// carries the number of the copy last read from one call to the next; without it the count starts
// at 0, which makes the store check the file on disk again.
uint32_t ReadString(const std::optional<std::filesystem::path>& path, const char* section, const char* key,
                    const char* def, char* out, uint32_t size, uint64_t* seen = nullptr) {
    if (out == nullptr || size == 0) {
        return 0;
    }
    const std::string_view fallback = detail::ProfileDefault(def);
    if (!path) {
        // Without a host file a list request gives an empty list, not the default text.
        return section == nullptr || key == nullptr ? CopyNameList({}, out, size)
                                                    : detail::CopyProfileText(fallback, out, size);
    }
    uint32_t copied = 0;
    uint64_t once = 0;
    // The store runs this callback under its lock, so the names, which are views, are copied out
    // before the document can change. The callback must not call a profile function, which would
    // lock the store again. The document is null when the file is missing or could not be read.
    detail::ReadProfile(*path, seen != nullptr ? *seen : once, [&](const IniDocument* document) {
        if (section == nullptr || key == nullptr) {
            std::vector<std::string_view> names;
            if (document != nullptr) {
                names = section == nullptr ? document->SectionNames() : document->KeyNames(section);
            }
            copied = CopyNameList(names, out, size);
            return;
        }
        const auto value = document == nullptr ? std::nullopt : document->Value(section, key);
        copied = detail::CopyProfileText(value ? detail::UpToZero(*value) : fallback, out, size);
    });
    return copied;
}

int32_t ReadInt(const std::optional<std::filesystem::path>& path, const char* section, const char* key,
                int32_t def, uint64_t* seen = nullptr) {
    if (section == nullptr || key == nullptr || !path) {
        return def;
    }
    int32_t result = def;
    uint64_t once = 0;
    detail::ReadProfile(*path, seen != nullptr ? *seen : once, [&](const IniDocument* document) {
        result = detail::ProfileInt(document == nullptr ? std::nullopt : document->Value(section, key), def);
    });
    return result;
}

} // namespace

uint32_t GetPrivateProfileString(const char* section, const char* key, const char* def, char* out,
                                 uint32_t size, const char* file) {
    return ReadString(detail::ProfileHostFile(file), section, key, def, out, size);
}

int32_t GetPrivateProfileInt(const char* section, const char* key, int32_t def, const char* file) {
    // With a null section or key the answer is the default whatever the file holds, so the file is
    // not looked for.
    return ReadInt(section == nullptr || key == nullptr ? std::nullopt : detail::ProfileHostFile(file),
                   section, key, def);
}

// The name is resolved once, here; later reads stay with that host file even if the name comes to
// mean another one.
ProfileReader::ProfileReader(const char* file) : host_(detail::ProfileHostFile(file)) {}

std::string ProfileReader::Text(const char* section, const char* key, const char* def) const {
    char buffer[detail::kProfileTextBuffer] = {};
    // While the store still keeps the copy numbered in seen_, it answers from that copy without
    // looking at the disk. Int shares the number, so texts and numbers come from the same copy.
    const uint32_t copied = ReadString(host_, section, key, def, buffer, detail::kProfileTextBuffer, &seen_);
    // Built from the length, not up to the first zero, so a list of names keeps the zeros between
    // them.
    return std::string(buffer, copied);
}

int32_t ProfileReader::Int(const char* section, const char* key, int32_t def) const {
    return ReadInt(host_, section, key, def, &seen_);
}

// A null value deletes the key, and a null key deletes the whole section, whatever the value is.
// During a batch, true means only that the edit is held, not that it is on disk.
bool WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file) {
    if (section == nullptr) {
        // The classic way to ask for held writes to reach the disk.
        return key == nullptr && value == nullptr && detail::FlushProfiles();
    }
    // A line break would end the line early and turn the rest into lines of their own.
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) ||
        (key != nullptr && TrimBlanks(key).empty())) {
        return false;
    }
    const auto path = detail::ProfileHostFile(file);
    if (!path) {
        return false;
    }
    // An edit without a key or without a value is how the store is told to delete.
    detail::ProfileEdit edit{section, std::nullopt, std::nullopt};
    if (key != nullptr) {
        edit.key = key;
    }
    if (value != nullptr) {
        edit.value = value;
    }
    return detail::EditProfile(*path, edit);
}

bool WriteProfileString(const char* section, const char* key, const char* value) {
    return WritePrivateProfileString(section, key, value, kWinIni);
}

// Batches are counted for the whole process, so they may nest: edits to any file, from any thread,
// are held until the last batch ends.
ProfileBatch::ProfileBatch() {
    detail::BeginProfileBatch();
}

// The held edits are written when the count falls to 0, and a failure is not reported from here.
// To learn of one, call WritePrivateProfileString with null section, key and value before the
// batch ends.
ProfileBatch::~ProfileBatch() {
    detail::EndProfileBatch();
}

void ForgetCachedProfiles() {
    // Files with held edits stay in the store, since dropping them would lose those edits.
    detail::ForgetParsedProfiles();
}

} // namespace platform
