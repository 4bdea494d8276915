#pragma once

#include <string>
#include <system_error>

#include "platform/FileNames.h"

// The parts of replacing a file that each system does its own way.
namespace torva {

// The file that replaces target gets target's permissions (and, where the
// process may, its owner and group) or its Windows attributes. Nothing to do
// when there is no target yet.
std::error_code keepPermissions(const ExactPath& target, const std::string& temporary);

// A copy of source at temporary with source's modification time, writable
// even when source is read-only, so that it can be renamed over its target.
std::error_code copyToTemporary(const ExactPath& source, const std::string& temporary);

}  // namespace torva
