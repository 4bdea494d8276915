#pragma once

// The file-system services, one header per job; paths are UTF-8 text, and
// existing entries are found without regard to case on every platform.
#include "platform/FileAttributes.h"
#include "platform/FileContents.h"
#include "platform/FileDurability.h"
#include "platform/FileNames.h"
#include "platform/FileOps.h"
#include "platform/FileReplace.h"
#include "platform/FolderRead.h"
