#pragma once
// The program folder the build lays out (the server, its plug-ins and its
// data files): the one CTest names in VARONYX_PROGRAM_DIR, else the build
// tree's own, so that a test program run by hand from any folder finds it.

#include <filesystem>

namespace test_support {

std::filesystem::path built_program_folder();

// Opens the English catalogue of that folder; false when it is missing or
// cannot be read.
bool open_english_catalogue();

} // namespace test_support
