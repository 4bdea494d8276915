/*
 * Builds the names of the backup set from a configuration directory, a backup folder and a profile
 * index. patenteOf takes the last four UTF-8 characters of a key or user name.
 */
#include "profiles/Respaldo.h"

#include "platform/Paths.h"
#include "profiles/ProfileSettingsFile.h"

namespace torva {

std::string primaryBackupFolder(const std::string& configDirectory) {
    return joinPath(configDirectory, kBackupFolderName);
}

std::string backupConfigPath(const std::string& backupFolder, std::size_t index) {
    return joinPath(backupFolder, std::to_string(index));
}

std::string backupSettingsName(std::size_t index) {
    return std::to_string(index) + kSettingsExtension;
}

std::string patenteOf(const std::string& text) {
    std::size_t start = text.size();
    // Walks back four lead bytes, skipping continuation bytes (10xxxxxx). For example, "AñB12"
    // gives "ñB12". Text shorter than four characters is returned whole.
    for (int count = 0; start > 0 && count < 4; ++count) {
        --start;
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
            --start;
        }
    }
    return text.substr(start);
}

}  // namespace torva
