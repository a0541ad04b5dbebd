/*
 * Keeps a private INI document in memory, apart from the store of parsed files. Read copies a
 * file's parsed document; writes change only that copy, and Text returns it for the caller to
 * save. Values pass through the same helpers as in the profile functions, so defaults and numbers
 * are treated alike.
 */
#include "platform/profile_document.h"

#include "platform/src/ini_document.h"
#include "platform/src/profile_file_names.h"
#include "platform/src/profile_store.h"
#include "platform/src/profile_values.h"
#include "platform/text_helpers.h"

namespace platform {

namespace {

// Cuts the text at its first zero byte (as the profile functions read a text); false when what is
// left holds a line break. One pass over the text.
bool OneLine(std::string_view& text) {
    // The first special byte decides: a line break after a zero is cut away and does no harm,
    // while one before it refuses the text.
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\0') {
            text = text.substr(0, i);
            return true;
        }
        if (c == '\r' || c == '\n') {
            return false;
        }
    }
    return true;
}

} // namespace

// Starts with an empty parsed document, so the other methods use document_ without a null check.
ProfileDocument::ProfileDocument()
    : document_(std::make_unique<detail::IniDocument>(detail::IniDocument::Parse({}))) {}

// Defined here, where IniDocument is a complete type, which deleting it requires.
ProfileDocument::~ProfileDocument() = default;
// The source is left without a document; afterwards it may only be assigned to or destroyed.
ProfileDocument::ProfileDocument(ProfileDocument&&) noexcept = default;
ProfileDocument& ProfileDocument::operator=(ProfileDocument&&) noexcept = default;

ProfileDocument ProfileDocument::Read(const char* file) {
    // Stays empty when the name has no host file, or the file is missing or cannot be read; the
    // caller is not told which.
    ProfileDocument read;
    if (const auto host = detail::ProfileHostFile(file)) {
        detail::ReadProfile(*host, [&](const detail::IniDocument* document) {
            if (document != nullptr) {
                *read.document_ = *document;
            }
        });
    }
    return read;
}

std::string ProfileDocument::ReadText(std::string_view section, std::string_view key, const char* def) const {
    const auto value = document_->Value(section, key);
    char buffer[detail::kProfileTextBuffer];
    const uint32_t copied = detail::CopyProfileText(
        value ? detail::UpToZero(*value) : detail::ProfileDefault(def), buffer, detail::kProfileTextBuffer);
    return std::string(buffer, copied);
}

int32_t ProfileDocument::ReadInt(std::string_view section, std::string_view key, int32_t def) const {
    return detail::ProfileInt(document_->Value(section, key), def);
}

bool ProfileDocument::Write(std::string_view section, std::string_view key, std::string_view value) {
    // OneLine also shortens the texts, so the key is checked for blanks after its cut. All checks
    // come before Set, so a refused write leaves the document as it was.
    if (!OneLine(section) || !OneLine(key) || !OneLine(value) || TrimBlanks(key).empty()) {
        return false;
    }
    document_->Set(section, key, value);
    return true;
}

std::string ProfileDocument::Text() const {
    return document_->Serialize();
}

} // namespace platform
