#pragma once

#include <string>
#include <system_error>

#include "state/ConfigRecord.h"

// The profile's own settings file "odbc" n ".ini", beside its configuration
// file: "TLS=1" for the secure connection and "CA=" the authority's file.
// Only this program reads it; a profile without one connects in plain FTP.
namespace torva {

inline constexpr const char* kSettingsExtension = ".ini";

// "odbc" n ".ini" in the configuration directory.
std::string settingsFilePath(const std::string& configDirectory, int profileIndex);
// The settings file beside a configuration file "odbc" n ".reg".
std::string settingsPathFor(const std::string& configPath);

// A missing file gives the defaults, without error.
std::error_code readProfileSettings(const std::string& path, ProfileSettings& settings);

// Replaces the file atomically; the defaults remove it, so the profile is
// again one that an older program reads the same.
std::error_code writeProfileSettings(const std::string& path, const ProfileSettings& settings);

}  // namespace torva
