#pragma once
// The names of the control scales the operator can choose, one list per kind:
// the EPS files of the kind's folder (ControlScaleFolders.h), in the order the
// file system lists them. Each folder is scanned once per run; the lists are
// then copied out. Files are read through the EPS reader (EpsFacts.h); while
// none is set the lists are empty and are scanned again at the next call.
//
// Not locked: the job option model, on the user-interface thread, is the one
// user of the process's lists.

#include <cstdint>
#include <string>
#include <vector>

class ControlScaleLists {
public:
    // Replaces names with the control scales of kind 4 (CMYK) or 1 (grey) and
    // answers true; any other kind answers false and leaves names alone. A
    // file that cannot be read raises its osl_ exception, and both folders are
    // scanned again at the next call.
    bool list(std::vector<std::wstring>& names, int32_t kind);

private:
    void scan_folders();

    bool built_ = false;
    std::vector<std::wstring> cmyk_;
    std::vector<std::wstring> grey_;
};

// list on the process's own lists.
bool list_control_scales(std::vector<std::wstring>& names, int32_t kind);
