#pragma once
// File identification: which registered input type takes a newly submitted
// file, and with which per-job data.
//
// The first 4096 bytes of the file are read once and every type judges from
// them and the path, in the registry's name order. A certain answer ends the
// walk with its data; a possible one becomes the candidate, replacing an
// earlier one (so among possible answers the type that sorts last wins); a
// refusal ends the walk with nothing. An exception from a type (the
// unsupported-format type refusing a foreign format) ends the walk and reaches
// the caller unchanged.
//
// Runs on whichever thread submits the job; the registry is not changed then.

#include "core/contract/IHvRIPData.h"
#include "foundation/InterfacePtr.h"

#include <string>

// The accepting type's data, or empty when no type takes the file. A file that
// cannot be opened raises the open's osl_sys_error.
InterfacePtr<IHvRIPData> identify_file(const std::wstring& path);
