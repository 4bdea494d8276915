#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

#include "platform/FileNames.h"

// What the system keeps beside a file's contents: read-only, time, size.
namespace torva {

// The Windows read-only attribute; on POSIX the owner's write permission.
bool isReadOnly(const std::string& path);
bool isReadOnly(const ExactPath& path);
std::error_code setReadOnly(const std::string& path, bool readOnly);

// Permission denied for a read-only file, which is never replaced, appended
// to or deleted. Windows refuses that itself; on POSIX a rename over the file,
// or the superuser, would not be stopped.
std::error_code refuseReadOnly(const ExactPath& path);

using FileTime = std::chrono::system_clock::time_point;
std::optional<FileTime> modificationTime(const std::string& path);

// Size in bytes of a file; nothing when it cannot be read.
std::optional<std::uintmax_t> fileSize(const std::string& path);

}  // namespace torva
