#pragma once

#include <string>

#include "platform/FileOps.h"
#include "profiles/ProfileContext.h"

namespace torva {

// `Menu_RecuperaConf`: after the operator confirms, restores the profile list
// and each profile's configuration file from a backup folder. All of them
// are staged first and then put in place as one step (RestoreJournal.h): a
// restore cut short is finished at the next start, and one that fails before
// its journal changes nothing. True when the operator confirmed: the main
// window then closes through its exit path, whatever was restored.
bool RecuperaConfiguracion(const ProfileContext& ctx, const std::string& configDirectory,
                           const FileOps& ops = systemFileOps());

}  // namespace torva
