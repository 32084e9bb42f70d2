#pragma once
// The CID fonts the interpreter has: the names of the files in the program
// folder's "psfs/resource/CIDFont", hidden files and folders left out, in
// the order the file system lists them. A missing folder has none; one that
// cannot be read has none too, with an error line in the system log.
//
// Any thread.

#include <string>
#include <vector>

// The folder, whether or not it exists.
std::wstring cid_font_folder();
std::vector<std::wstring> installed_cid_fonts();
