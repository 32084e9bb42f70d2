#pragma once
// The two anti-aliasing strengths: Low reduces by 2 with 10 taps, High by 3
// with 15 taps. Each kernel is symmetric and sums to 65536. The pipeline
// creates them as HvObject<LowAntiAliasFilter> and HvObject<HighAntiAliasFilter>.

#include "rip/raster/AntiAlias.h"

class LowAntiAliasFilter : public AntiAlias {
public:
    LowAntiAliasFilter() { set_factor(2, 10); }

protected:
    void filter_columns_cmyk(const uint8_t* const* window, int32_t width, int32_t* out) override;
    void filter_columns_single(const uint8_t* const* window, int32_t width, int32_t* out) override;
    void filter_row_cmyk(const int32_t* in, int32_t out_width, uint8_t* out) override;
    void filter_row_single(const int32_t* in, int32_t out_width, uint8_t* out) override;
};

class HighAntiAliasFilter : public AntiAlias {
public:
    HighAntiAliasFilter() { set_factor(3, 15); }

protected:
    void filter_columns_cmyk(const uint8_t* const* window, int32_t width, int32_t* out) override;
    void filter_columns_single(const uint8_t* const* window, int32_t width, int32_t* out) override;
    void filter_row_cmyk(const int32_t* in, int32_t out_width, uint8_t* out) override;
    void filter_row_single(const int32_t* in, int32_t out_width, uint8_t* out) override;
};
