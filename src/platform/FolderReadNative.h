#pragma once

#include <string>
#include <system_error>
#include <vector>

#include "platform/FolderRead.h"

// The part of reading a folder that each system does its own way.
namespace torva {

// The folder's entries, each with its read-only attribute when attributes.
std::vector<DirEntry> readEntries(const std::string& path, std::error_code& ec, bool attributes);

}  // namespace torva
