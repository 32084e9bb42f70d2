#pragma once
// The program folder and the data paths below it. The program folder is where
// the executable lies, or the folder VARONYX_HOME names.
//
// Data files below the program folder are found whatever the case of their
// names on disk: get_program_relative_path takes each component in the spelling
// the disk has when the one asked for is missing.

#include <string>

// The program folder without a trailing "/"; always true.
bool get_program_dir(std::wstring& folder);
// The program folder with a trailing "/".
std::wstring get_program_folder();

// The program folder joined with relative, which may be in the server's own
// notation ("::Color:Conversions"); always true.
bool get_program_relative_path(std::wstring& path, const std::wstring& relative);
