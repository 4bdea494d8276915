#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/FileNames.h"

// Reading a file's bytes and appending to it.
namespace torva {

std::error_code readFileBytes(const std::string& path, std::string& bytes);

// Reads the file in pieces of at most buffer's size, handing each to piece in
// order; piece returns false to stop early. Never holds more than one piece.
std::error_code readFileInPieces(const std::string& path, std::span<char> buffer,
                                 const std::function<bool(std::string_view)>& piece);
// The same, each piece read into the buffer that next() gives for it; an
// empty buffer ends the reading as failed.
std::error_code readFileInPieces(const std::string& path,
                                 const std::function<std::span<char>()>& next,
                                 const std::function<bool(std::string_view)>& piece);

// Appends, creating the file when missing.
std::error_code appendFileBytes(const std::string& path, std::string_view bytes);
std::error_code appendFileBytes(const ExactPath& path, std::string_view bytes);

// True when the file's last line has no line end, as a write cut short by a
// crash leaves it; false for an empty or missing file.
bool endsInCutLine(const std::string& path);
bool endsInCutLine(const ExactPath& path);

}  // namespace torva
