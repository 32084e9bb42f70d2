#pragma once
// The colour-tweak folder ("::Color:ColorTargetAdjustments" below the program
// folder) and the test for a tweak file in it. Any thread.

#include <string>

// The tweak folder's path.
void get_color_tweak_folder(std::wstring& path);

// The path of the tweak file of that name: a name with a folder part as it
// is, any other name inside the tweak folder.
std::wstring color_tweak_path(const std::wstring& name);

// True when a tweak file of that name can be opened: a bare name inside the
// tweak folder; a name with a folder part only when that folder is the tweak
// folder itself. The content is not looked at.
bool color_tweak_exists(const std::wstring& name);
