#pragma once
// The names of spool files. Both texts a spool file is named from come from
// outside: the name a stream carries (a hot folder's file name, a network
// spooler's job name) and the document's own title. Each is made into one
// file name of the folder by the same rule: the characters a file name may
// not hold (separators among them) and control characters become "_", and a
// name that is empty or only dots and blanks is no name. The result always
// lies directly inside the folder.

#include <cstdint>
#include <string>

// The name a stream carries, as the base name of a path ("/" and "\" alike,
// extension dropped), repaired; the job id in decimal when nothing is left.
std::wstring spool_name_from_stream(const std::wstring& stream_name, int32_t job_id);

// A title, repaired whole (a title is no path: its "/" is part of the name);
// empty when nothing is left, and the file then keeps its name.
std::wstring spool_name_from_title(const std::wstring& title);

// folder + name + extension; raises osl_logic_error when the result would not
// lie directly inside folder (a name that was not made by the two above).
std::wstring spool_file_path(const std::wstring& folder, const std::wstring& name,
                             const std::wstring& extension);
