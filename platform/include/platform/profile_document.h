#pragma once
// A whole profile file in memory: composed and written at once (a virtual bank, an FX set file), the
// keys going in as WritePrivateProfileString writes them into a new file, with the same refusals, the
// text being what that file would hold; or read at once (a virtual bank) and then asked as the
// profile functions answer for that file. One pass instead of one profile call per key.
#include <cstdint>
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
    ProfileDocument(ProfileDocument&&) noexcept;
    ProfileDocument& operator=(ProfileDocument&&) noexcept;

    // The file as the profile functions see it now (a DOS path, a bare name of the Windows
    // directory, or a host path; with this process's writes still held by a batch), parsed once.
    // Empty when the file does not exist or cannot be read, so every read gives its default.
    static ProfileDocument Read(const char* file);
    // As GetPrivateProfileString into the 512-character buffer of the profile text reader: the
    // trimmed value of the first of duplicate keys, sections and keys compared without case; `def`
    // (without its trailing blanks) when the key is missing.
    std::string ReadText(std::string_view section, std::string_view key, const char* def) const;
    // As GetPrivateProfileInt: the value's leading decimal number, `def` when the key is missing.
    int32_t ReadInt(std::string_view section, std::string_view key, int32_t def) const;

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
