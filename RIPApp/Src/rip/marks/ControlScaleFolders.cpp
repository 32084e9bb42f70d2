#include "rip/marks/ControlScaleFolders.h"

#include "foundation/ProgramPaths.h"

std::wstring control_scale_folder(int32_t kind) {
    const wchar_t* relative = kind == control_scale_kind_cmyk   ? L"psfs:CMYKControlScales"
                              : kind == control_scale_kind_grey ? L"psfs:GrayscaleControlScales"
                                                                : nullptr;
    std::wstring path;
    if (relative != nullptr)
        get_program_relative_path(path, relative);
    return path;
}

bool is_control_scale_name(std::wstring_view name) {
    return !name.empty() && name != L"." && name != L".." &&
           name.find_first_of(L"/\\") == std::wstring_view::npos;
}
