#pragma once

#include <string>
#include <system_error>
#include <vector>

#include "platform/FileSystem.h"

namespace torva {

// A line repair or any write that replaces a file goes to a temporary file
// beside it (temporaryPathFor: "~" + name + ".tmp") that is
// renamed over it; a crash before the rename leaves it behind. Removes, from
// folder, each such temporary file whose file is beside it: an operator's
// "~name.tmp" with no file "name" next to it is left alone. A file whose end
// was being changed in place gets its old end back from its journal
// ("~name.undo", platform/TailRewrite.h), and the journal goes. Returns the
// first removal or undoing that failed.
std::error_code removeLeftoverTemporaries(const std::string& folder);

// The same over a listing of folder, from which the files removed are dropped.
std::error_code removeLeftoverTemporaries(const std::string& folder,
                                          std::vector<DirEntry>& entries);

}  // namespace torva
