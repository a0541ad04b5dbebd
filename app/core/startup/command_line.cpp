#include "app/core/startup/command_line.h"

#include "platform/paths.h"

#include <cctype>
#include <filesystem>

namespace kestravo {

namespace {
bool LooksLikeDosPath(const std::string& path) {
    return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}
} // namespace

std::string CommandLineBankPath(const std::vector<std::string>& arguments) {
    std::string path;
    for (const std::string& argument : arguments) {
        path += (path.empty() ? "" : " ") + argument;
    }
    if (path.empty() || LooksLikeDosPath(path)) {
        return path;
    }
    std::error_code error;
    const bool hostPath = path.front() == '/' || std::filesystem::exists(path, error);
    if (!hostPath) {
        return path;
    }
    const auto absolute = std::filesystem::absolute(path, error);
    if (error) {
        return path;
    }
    const auto dos = platform::DosPathFor(absolute.lexically_normal());
    return dos ? *dos : absolute.string();
}

} // namespace kestravo
