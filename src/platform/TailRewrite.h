#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/FileOps.h"

// Changing the end of a file in place, all or nothing: the bytes replaced are
// kept in a journal beside the file ("~" + name + ".undo") while it changes,
// so that a crash at any step leaves what undoTailRewrite puts back.
namespace torva {

// The most bytes a change may replace (they all go to the journal).
inline constexpr std::uint64_t kMaxReplacedTail = 16u << 20;

std::string tailJournalPathFor(const std::string& path);

// Replaces the bytes of the file at path from offset `from` to its end with
// tail. The file must still be expectedSize bytes long and writable;
// otherwise, or when more than kMaxReplacedTail bytes would be replaced,
// nothing is done. The
// replaced bytes go to the journal, which is forced to the disk; then the
// file is changed and forced to the disk, and the journal removed. A failure
// on the way puts the old bytes back when it can; when even that fails, the
// journal stays for undoTailRewrite.
std::error_code rewriteTail(const std::string& path, std::uint64_t expectedSize, std::uint64_t from,
                            std::string_view tail, const FileOps& ops = systemFileOps());

// Puts back the end of a file whose change was cut short, from its journal,
// then removes the journal. Nothing when there is no journal; a journal that
// was cut short itself (the file was not touched yet) is only removed.
std::error_code undoTailRewrite(const std::string& path, const FileOps& ops = systemFileOps());

}  // namespace torva
