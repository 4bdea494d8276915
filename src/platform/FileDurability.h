#pragma once

#include <string>
#include <system_error>
#include <vector>

#include "platform/FileOps.h"

// Forcing written files to the disk.
namespace torva {

// Forces one file's contents to the disk; the path is taken as written.
std::error_code flushFile(const std::string& path, const FileOps& ops = systemFileOps());
// The same for many files, one after the other; each one's result in order,
// a failure never hidden by the files after it.
std::vector<std::error_code> flushFiles(const std::vector<std::string>& paths,
                                        const FileOps& ops = systemFileOps());

// Forces a folder's entries (files made, renamed or removed in it) to the
// disk. Windows writes a rename through on its own: there it does nothing.
std::error_code flushDirectory(const std::string& path, const FileOps& ops = systemFileOps());

}  // namespace torva
