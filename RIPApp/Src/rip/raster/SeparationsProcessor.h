#pragma once
// SeparationsProcessor: the stage that folds a page's spot plates into its
// CMYK. Its input lines hold the process colours (already composite CMYK)
// and each spot colour as a further plane (4 and up, in the order of the
// page's spot names); each spot is overprinted onto the CMYK with its device
// values from the spot-colour libraries, and the page leaves as CMYK
// (colour model 4) without spot names.
//
// Per page: the spots are looked up when the page begins; names that no
// library holds fail the page before it is passed on. A page of more than 12
// spots fails the same way. When the pipeline expects a Black plate and the
// page names none, the job gets a warning for that page.
//
// Threads: init before the stage starts; the rest on the stage's thread.

#include "rip/raster/RasterStage.h"
#include "rip/raster/SepsTransform.h"
#include "rip/raster/SpotColours.h"

#include "colour/icc/iccDeviceLink.h"
#include "foundation/PageMessages.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class SeparationsProcessor : public RasterStage {
public:
    SeparationsProcessor();
    ~SeparationsProcessor() override;

    // Reads the separation profile (osl_runtime_error 182 or 183 from
    // read_separation_profile); the media name gives the media kind the
    // libraries are asked for. Either expects-Black flag asks for the warning.
    void init(int32_t job_id, const std::wstring& separation_profile,
              const std::wstring& media_name, bool expects_black_1, bool expects_black_2);

    void process() override;

private:
    void begin_page(std::unique_ptr<PageBeginMessage> page);
    void overprint_lines();
    void warn_without_black(PageBeginMessage& page);

    int32_t job_id_ = 0;
    int32_t spot_count_ = 0;
    std::array<SpotColour, most_spot_plates> spots_;
    std::unique_ptr<iccDeviceLink> separation_profile_;
    std::wstring media_kind_;
    std::array<bool, 2> expects_black_{};
};
