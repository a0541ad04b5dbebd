// libFuzzer target: any byte string as an INI file, parsed, looked up, edited and written back.
#include "platform/src/ini_document.h"
#include "tests/fuzz/targets/input_file.h"

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

using platform::detail::IniDocument;

namespace {

// Every value a lookup finds, by section and key.
std::vector<std::string> AllValues(const IniDocument& document) {
    std::vector<std::string> values;
    for (const auto section : document.SectionNames()) {
        for (const auto key : document.KeyNames(section)) {
            values.emplace_back(document.Value(section, key).value_or("<missing>"));
        }
    }
    return values;
}

// A short name or value of letters and digits taken from the input.
std::string Word(std::string_view text, size_t at) {
    std::string word;
    for (size_t i = at; i < text.size() && word.size() < 8; ++i) {
        const char c = text[i];
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            word.push_back(c);
        }
    }
    return word.empty() ? "K" : word;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    IniDocument document = IniDocument::Parse(text);
    const std::vector<std::string> values = AllValues(document);

    // Written back untouched, the file reads as it did.
    const std::string written = document.Serialize();
    fuzzing::Check(AllValues(IniDocument::Parse(written)) == values, "an untouched file reads back the same");

    // An edit is seen at once and after writing and reading again.
    const std::string section = Word(text, 0);
    const std::string key = Word(text, size / 2);
    const std::string value = Word(text, size / 3);
    document.Set(section, key, value);
    fuzzing::Check(document.Value(section, key) == value, "a set value reads back");
    IniDocument reread = IniDocument::Parse(document.Serialize());
    fuzzing::Check(reread.Value(section, key) == value, "a set value reads back after writing");
    reread.DeleteKey(section, key);
    fuzzing::Check(!reread.Value(section, key), "a deleted key is gone");
    reread.DeleteSection(section);
    fuzzing::Check(!reread.Value(section, key), "a deleted section is gone");
    return 0;
}
