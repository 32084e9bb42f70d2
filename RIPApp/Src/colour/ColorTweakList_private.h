#pragma once
// The tweak folder as the tweak operations use it: made when it is missing.

#include <string>

std::wstring color_tweak_folder();
