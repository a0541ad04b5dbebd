#include "platform/profile_document.h"

#include "ini_document.h"
#include "platform/text_helpers.h"

namespace platform {

namespace {

// Cuts the text at its first zero byte (as the profile functions read a text); false when what is
// left holds a line break. One pass over the text.
bool OneLine(std::string_view& text) {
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

ProfileDocument::ProfileDocument()
    : document_(std::make_unique<detail::IniDocument>(detail::IniDocument::Parse({}))) {}

ProfileDocument::~ProfileDocument() = default;

bool ProfileDocument::Write(std::string_view section, std::string_view key, std::string_view value) {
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
