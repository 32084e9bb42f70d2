#pragma once
// The path and file utilities beside FolderSpec, in one include.

#include "foundation/FileNames.h"
#include "foundation/FileUtilities.h"
#include "foundation/FolderInventory.h"
#include "foundation/FolderPaths.h"
#include "foundation/FolderSearch.h"
#include "foundation/PathNames.h"
#include "foundation/ProgramPaths.h"
#include "foundation/UniqueNames.h"
