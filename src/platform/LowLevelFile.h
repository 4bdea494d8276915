#pragma once

#include <cstdio>
#include <string>
#include <system_error>

// The opening calls that differ between the systems, for the file functions
// of this folder.
namespace torva {

// errno as an error value (EIO when errno says nothing).
std::error_code errnoError();

// A C stream on the file, for reading ("rb") or appending ("ab").
std::FILE* openStream(const std::string& path, const char* mode);

// A new or emptied file for writing; -1 and ec when it cannot be made.
int createFile(const std::string& path, std::error_code& ec);

// An existing file opened for writing in place, never emptied.
int openToChange(const std::string& path, std::error_code& ec);

// An existing file opened so that it can be forced to the disk.
int openToSync(const std::string& path, std::error_code& ec);

}  // namespace torva
