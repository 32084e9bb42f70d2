#include "core/StdPPDInfo.h"

#include "foundation/HvObject.h"

#include <cstdlib>

void StdPPDInfo::assign(const StdPPDInfo& source) {
    if (&source != this)
        header_ = source.header_;
}

void* StdPPDInfo::find_interface(const char* const& name) {
    if (is_unknown_interface(name) || names_interface(name, IHvPPDInfo::interface_name))
        return static_cast<IHvPPDInfo*>(this);
    return nullptr;
}

char** StdPPDInfo::GetConstrainedOptions(const char*, const char*, const char*) {
    // No constraint matches: only the terminating null. Given back with Free.
    auto** options = static_cast<char**>(std::malloc(sizeof(char*)));
    if (options != nullptr)
        options[0] = nullptr;
    return options;
}

void StdPPDInfo::Free(void* block) { std::free(block); }

const char* StdPPDInfo::GetManufacturer() { return "Brenlow Vistrel Graphics"; }
const char* StdPPDInfo::GetModelName() { return "Zel Minimal Device"; }
const char* StdPPDInfo::GetNickName() { return "Brenlow Vistrel Graphics Minimal Device"; }
const char* StdPPDInfo::GetPSVersion() { return "(3015) 102"; }

void StdPPDInfo::GetResolution(int32_t, int32_t* x, int32_t* y) {
    if (x != nullptr)
        *x = 0;
    if (y != nullptr)
        *y = 0;
}

void StdPPDInfo::GetHWMargins(double* left, double* bottom, double* right, double* top) {
    for (double* margin : {left, bottom, right, top})
        if (margin != nullptr)
            *margin = 0;
}

const char* StdPPDInfo::GetFixedChoiceQuery() { return " save (None) = flush restore "; }

const char* StdPPDInfo::GetCollateCode(bool collate) {
    return collate ? " <</Collate true >> setpagedevice " : " <</Collate false>> setpagedevice ";
}

const char* StdPPDInfo::GetCollateQuery() {
    return " currentpagedevice /Collate get { (True) } { (False) } ifelse = flush ";
}
