/*
 * Reads, writes and locates a profile's settings file of "TLS=" and "CA=" lines. Reading starts
 * from the defaults, and writing the defaults removes the file instead.
 */
#include "profiles/ProfileSettingsFile.h"

#include <string_view>
#include <vector>

#include "platform/Ansi.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "profiles/OneLine.h"

namespace torva {
namespace {

constexpr std::string_view kTls = "TLS=";
constexpr std::string_view kCa = "CA=";

}  // namespace

std::string settingsFilePath(const std::string& configDirectory, int profileIndex) {
    return joinPath(configDirectory, "odbc" + std::to_string(profileIndex) + kSettingsExtension);
}

std::string settingsPathFor(const std::string& configPath) {
    const std::string name = fileNameOf(configPath);
    const auto dot = name.find_last_of('.');
    // Only the last dot in the file name counts, so "dir/odbc3.reg" gives "dir/odbc3.ini", and a
    // name without a dot gets ".ini" appended.
    const std::size_t stem = dot == std::string::npos ? name.size() : dot;
    return configPath.substr(0, configPath.size() - name.size() + stem) + kSettingsExtension;
}

std::error_code readProfileSettings(const std::string& path, ProfileSettings& settings) {
    settings = {};
    if (!pathExists(path)) {
        return {};
    }
    std::vector<std::string> lines;
    if (auto ec = readAnsiLines(path, lines)) {
        return ec;
    }
    // Unknown lines are ignored and a repeated key keeps its last value; any TLS value other than
    // "1" means false.
    for (const std::string& line : lines) {
        const std::string_view text(line);
        if (text.starts_with(kTls)) {
            settings.secure = text.substr(kTls.size()) == "1";
        } else if (text.starts_with(kCa)) {
            settings.caFile = std::string(text.substr(kCa.size()));
        }
    }
    return {};
}

std::error_code writeProfileSettings(const std::string& path, const ProfileSettings& settings) {
    if (settings == ProfileSettings{}) {
        // Removing a file that is not there is not an error.
        return pathExists(path) ? removeFile(path) : std::error_code{};
    }
    std::vector<std::string> lines{std::string(kTls) + (settings.secure ? "1" : "0")};
    if (!settings.caFile.empty()) {
        // oneLine keeps a line break in the path from splitting the entry.
        lines.push_back(std::string(kCa) + oneLine(settings.caFile));
    }
    return writeAnsiLines(path, lines);
}

}  // namespace torva
