#pragma once
// A printer instance's page-alignment corrections. Implemented by printer
// plug-ins.

#include "foundation/IHvUnknown.h"

#include <cstdint>

class IHvPrinterConfig : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvPrinterConfig";
    static constexpr const char* interface_name = interface_name_text;

    // Not called by the server.
    virtual void Reserved1() = 0;
    virtual void Reserved2() = 0;
    // About one input slot; *can_align comes preset to true and the slot is
    // offered for alignment unless the plug-in clears it.
    virtual void GetAlignmentInfo(const wchar_t* slot, wchar_t* text_a, int32_t capacity_a,
                                  bool* flag_a, wchar_t* text_b, int32_t capacity_b, bool* flag_b,
                                  bool* flag_c, bool* flag_d, bool* can_align) = 0;
    // A saved alignment; a larger time stamp is newer.
    virtual bool SetPageAlignment(const wchar_t* tray, const wchar_t* media,
                                  const wchar_t* page_size, int32_t front_x, int32_t front_y,
                                  int32_t back_x, int32_t back_y, int32_t time_stamp) = 0;

protected:
    ~IHvPrinterConfig() = default;
};
