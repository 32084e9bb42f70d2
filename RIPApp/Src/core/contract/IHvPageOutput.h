#pragma once
// A printer instance's raster sink. Implemented by printer plug-ins.
// Results: 0 not supported, 1 printer error, 2 manual feed needed, 3 done,
// 4 pending, 5 printing.

#include "foundation/IHvUnknown.h"

#include <array>
#include <bit>
#include <cstdint>

class IHvJobInfo;
class IHvPage;
class IHvProgress;

// BeginPage takes each resolution (dots per inch) as the two 32-bit words of
// its double, low word first: the sender codes it with resolution_words and
// the printer decodes it with resolution_of.
inline std::array<int32_t, 2> resolution_words(double dpi) {
    return std::bit_cast<std::array<int32_t, 2>>(dpi);
}
inline double resolution_of(int32_t low, int32_t high) {
    return std::bit_cast<double>(std::array<int32_t, 2>{low, high});
}

class IHvPageOutput : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvPageOutput";
    static constexpr const char* interface_name = interface_name_text;

    enum : int32_t {
        output_unsupported = 0,
        output_error = 1,
        output_manual_feed = 2,
        output_done = 3,
        output_pending = 4,
        output_printing = 5,
    };

    virtual int32_t BeginJob(IHvJobInfo* job, const wchar_t* name) = 0;
    virtual int32_t OutputPage(IHvPage* page, int32_t page_number, int32_t* status,
                               IHvProgress* progress) = 0;
    // The arguments of the band, frame and line calls are the print side's.
    virtual int32_t BeginPage(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                              int32_t, int32_t, int32_t) = 0;
    virtual int32_t EndPage(int32_t* status) = 0;
    virtual int32_t OutputFrame(int32_t, int32_t, int32_t, int32_t, const uint8_t*, const uint8_t*,
                                const uint8_t*) = 0;
    // Not called by the server.
    virtual void Reserved1() = 0;
    virtual int32_t OutputLine(int32_t, int32_t line, const uint8_t* data) = 0;
    // Not called by the server.
    virtual void Reserved2() = 0;
    virtual int32_t SetPageData(int32_t length, const uint8_t* data) = 0;
    virtual int32_t OutputBand(int32_t lines, const uint8_t* data, int32_t bytes) = 0;
    // Not called by the server.
    virtual void Reserved3() = 0;
    virtual int32_t EndJob(int32_t* status) = 0;
    virtual int32_t Stop(int32_t* status) = 0;
    virtual int32_t GetPrintedPages(int32_t* status) = 0;

protected:
    ~IHvPageOutput() = default;
};
