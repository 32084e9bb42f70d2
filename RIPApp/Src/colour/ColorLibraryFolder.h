#pragma once
// The libraries folder of the spot-colour libraries ("::Color:Libraries"
// below the program folder) and the library files in it.
//
// list_color_libraries sets the process-wide folder that every other file
// operation on a library name joins the name to; until the first listing it
// is the program's own. The folder is guarded by a lock, so the dialogs and
// the separations stages may list and look up from any thread.

#include <string>
#include <vector>

// Sets the libraries folder (base_folder joined with "::Color:Libraries", or
// the program's when null) and lists its library files in the file system's
// order. Always true.
bool list_color_libraries(std::vector<std::wstring>& file_names,
                          const wchar_t* base_folder = nullptr);

// Makes the libraries folder and its missing parents, as a new install has
// none until its first library; false when it cannot be made.
bool make_color_libraries_folder();

// The libraries folder joined with file_name, as the byte path the library
// files are opened with.
void get_color_library_path(const std::wstring& file_name, std::string& path);
// True when the file's first 1024 bytes can be read and begin with the magic.
bool is_color_library_file(const std::wstring& file_name);
bool color_library_exists(const std::wstring& file_name);

// The preference "LastColorLibrary"; false when it is empty or there are no
// preferences.
bool get_last_color_library(std::wstring& name);
void set_last_color_library(const std::wstring& name);
