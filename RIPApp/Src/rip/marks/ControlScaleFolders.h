#pragma once
// Where the control scales live. Each kind has a folder below the program
// folder, which the interpreter, whose file system starts at "psfs", reaches
// by its own folder name; a control scale is named by its file name alone.

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int32_t control_scale_kind_cmyk = 4;
inline constexpr int32_t control_scale_kind_grey = 1;

inline constexpr std::string_view cmyk_scales_interpreter_folder = "CMYKControlScales/";
inline constexpr std::string_view grey_scales_interpreter_folder = "GrayscaleControlScales/";

// The full path of the kind's folder ("psfs:CMYKControlScales" or
// "psfs:GrayscaleControlScales" below the program folder); empty for any
// other kind.
std::wstring control_scale_folder(int32_t kind);

// True for a name that can only mean a file in its folder: not empty, not "."
// or "..", and without "/" or "\". Names come with job settings, which may
// come from other servers, so a name must not reach another folder.
bool is_control_scale_name(std::wstring_view name);
