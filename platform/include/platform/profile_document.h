#pragma once
// A whole profile file composed in memory and written at once (a virtual bank, an FX set file):
// the keys go in as WritePrivateProfileString writes them into a new file, with the same refusals,
// and the text is what that file would hold. One parse-free pass instead of one profile write per key.
#include <memory>
#include <string>
#include <string_view>

namespace platform {

namespace detail {
class IniDocument;
}

class ProfileDocument {
public:
    ProfileDocument();
    ~ProfileDocument();
    ProfileDocument(const ProfileDocument&) = delete;
    ProfileDocument& operator=(const ProfileDocument&) = delete;

    // As WritePrivateProfileString(section, key, value) into this file: a new section goes to the
    // end, a new key to the end of its section, a key written again keeps its place. False (nothing
    // changed) for a section, key or value holding a line break, or a blank key. Texts end at a
    // zero byte, as the profile functions read them.
    bool Write(std::string_view section, std::string_view key, std::string_view value);
    // The file's content, CRLF line ends.
    std::string Text() const;

private:
    std::unique_ptr<detail::IniDocument> document_;
};

} // namespace platform
