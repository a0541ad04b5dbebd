#pragma once
// The drive letters and the host folders they stand for.
#include <filesystem>
#include <map>
#include <memory>

namespace platform::detail {

// Upper-case letter -> host folder (absolute, normalised, without a trailing "/").
using DriveMap = std::map<char, std::filesystem::path>;

// C: is the home folder and Z: is "/"; section [Drives] of DRIVES.INI in the Windows directory adds
// drives and replaces these two (key "D", value a host folder; an empty value removes the drive;
// values that are not absolute host folders are ignored). Re-read when the file changes.
std::shared_ptr<const DriveMap> CurrentDriveMap();

} // namespace platform::detail
