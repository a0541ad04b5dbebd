#include "platform/profile_document.h"

#include "ascii_case.h"
#include "ini_document.h"
#include "platform/text_helpers.h"

namespace platform {

namespace {

std::string_view UpToZero(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

// Two scans for one character each: find_first_of would search the set once per character.
bool HasLineBreak(std::string_view text) {
    return text.find('\n') != std::string_view::npos || text.find('\r') != std::string_view::npos;
}

} // namespace

ProfileDocument::ProfileDocument()
    : document_(std::make_unique<detail::IniDocument>(detail::IniDocument::Parse({}))) {}

ProfileDocument::~ProfileDocument() = default;

bool ProfileDocument::Write(std::string_view section, std::string_view key, std::string_view value) {
    section = UpToZero(section);
    key = UpToZero(key);
    value = UpToZero(value);
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) ||
        TrimBlanks(key).empty()) {
        return false;
    }
    document_->Set(section, key, value);
    return true;
}

std::string ProfileDocument::Text() const {
    return document_->Serialize();
}

} // namespace platform
