#pragma once
// The second face of a page (IHvPage): whether it is a composite page or a
// page of separation plates. IHvPage::GetColorMode answers 4 both for a CMYK
// page and for a page of four plates; a plug-in that must tell them apart
// asks the page for this interface. Implemented by the server's print side.

#include "foundation/IHvUnknown.h"

#include <cstdint>

class IHvPagePlates : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvPagePlates";
    static constexpr const char* interface_name = interface_name_text;

    // 0 for a composite page (one directory), else the number of plates,
    // one a directory (IHvPage::PrepareSeparation selects one).
    virtual int32_t GetPlateCount() = 0;

protected:
    ~IHvPagePlates() = default;
};
