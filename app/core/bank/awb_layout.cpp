#include "app/core/bank/awb_layout.h"

#include "platform/paths.h"

#include <filesystem>

namespace kestravo::awb {

namespace {
constexpr uintmax_t kLargestBankFile = 16u * 1024u * 1024u;
} // namespace

bool TooLargeForABank(const std::string& dosPath) {
    const auto host = platform::ResolveDosPath(dosPath);
    std::error_code error;
    return host && std::filesystem::file_size(*host, error) > kLargestBankFile && !error;
}

} // namespace kestravo::awb
