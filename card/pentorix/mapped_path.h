#pragma once
// Which bank-switch paths the driver hands on: a DOS path on a mapped drive ("C:\BANKS\LIVE.AWB")
// that the host can name. A host path, a path without a drive and one on a drive that is not mapped
// name nothing the program may be switched to.
#include <string_view>

namespace pentorix {

bool NamesFileOnMappedDrive(std::string_view path);

} // namespace pentorix
