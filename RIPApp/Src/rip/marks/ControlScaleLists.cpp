#include "rip/marks/ControlScaleLists.h"

#include "foundation/FolderPaths.h"
#include "foundation/PathNames.h"
#include "rip/marks/ControlScaleFolders.h"
#include "rip/marks/EpsFacts.h"

namespace {

void scan_folder(IEpsFactsReader& reader, int32_t kind, std::vector<std::wstring>& scales) {
    scales.clear();
    const std::wstring folder = control_scale_folder(kind);
    std::vector<std::wstring> files;
    list_files(folder, L"*.*", files);
    for (const std::wstring& name : files) {
        std::wstring path = folder;
        append_to_path(path, name);
        if (reader.read_eps_facts(path).is_eps)
            scales.push_back(name);
    }
}

} // namespace

bool ControlScaleLists::list(std::vector<std::wstring>& names, int32_t kind) {
    if (kind != control_scale_kind_cmyk && kind != control_scale_kind_grey)
        return false;
    if (!built_)
        scan_folders();
    names = kind == control_scale_kind_cmyk ? cmyk_ : grey_;
    return true;
}

void ControlScaleLists::scan_folders() {
    IEpsFactsReader* reader = get_eps_facts_reader();
    if (reader == nullptr) {
        cmyk_.clear();
        grey_.clear();
        return;
    }
    scan_folder(*reader, control_scale_kind_cmyk, cmyk_);
    scan_folder(*reader, control_scale_kind_grey, grey_);
    built_ = true;
}

bool list_control_scales(std::vector<std::wstring>& names, int32_t kind) {
    static ControlScaleLists lists;
    return lists.list(names, kind);
}
