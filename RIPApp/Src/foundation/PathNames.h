#pragma once
// Splitting and joining paths held as wide strings.
//
// The separator is "/". A file name is split off at the last "/" or "\", the
// two alike, so paths written either way split the same; a path that ends with
// either one already ends with a separator. The server's own notation for
// relative data paths, in which "::" is the parent folder and ":" the
// separator ("::Color:Profiles"), is turned into ours by
// normalise_relative_path. None of these functions touches the disk.

#include <string>

bool is_path_separator(wchar_t c);

std::wstring to_wstring_path(const wchar_t* path);

// Appends "/" when path is not empty and does not end with a separator, then
// name.
void append_to_path(std::wstring& path, const std::wstring& name);

// Cuts path at its last separator, which goes too; a separator that ends the
// path is passed over for the one before it. False, and path unchanged, when
// there is none.
bool strip_file_name(std::wstring& path);

// folder: up to and including the last separator, or ""; base: the rest up to
// its last "."; extension: from that "." on, or "".
void split_path(const std::wstring& path, std::wstring& folder, std::wstring& base,
                std::wstring& extension);

// base and extension of split_path.
std::wstring get_file_name(const std::wstring& path);

// folder, "/" unless folder is empty or ends with a separator, base, "."
// unless extension is empty or begins with one, extension. The last argument
// is not used.
std::wstring make_path(const std::wstring& folder, const std::wstring& base,
                       const std::wstring& extension, int unused = 0);

// The text after the last separator, or the component before a separator that
// ends the path; a path without separator, or of one character, whole.
std::wstring get_last_component(const std::wstring& path);

// Whether text holds a separator ("/" or "\").
bool has_backslash(const wchar_t* text);

// "::" becomes "../", then every other ":" becomes "/".
std::wstring normalise_relative_path(const std::wstring& relative);

// Appends the normalised relative path to base with append_to_path.
void append_relative_path(std::wstring& base, const std::wstring& relative);
