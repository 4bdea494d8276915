#pragma once

#include "cycle/CycleContext.h"

namespace torva {

// The lock file a running cycle holds in its send folder.
inline constexpr const char* kSendFolderLockName = ".torvaval.lock";

// Takes the send folder for this program's cycle. Another program running
// the cycle on it (here or on another computer), or a lock file that cannot
// be made, is told and gives false: the cycle is not started.
bool takeSendFolder(CycleContext& ctx);

// The cycle has stopped: the folder is free for another program.
void releaseSendFolder(CycleContext& ctx);

}  // namespace torva
