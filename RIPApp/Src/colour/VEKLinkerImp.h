#pragma once
// VEKLinkerImp: one loaded instance of the colour engine, holding at most one
// link at a time. VEKLinker is its only caller and serialises every call into
// it; the instance itself takes no lock. Made through make_vek_engine
// (VEKEngineFactory.h) and deleted by its owner.

#include <cstdint>
#include <string>
#include <vector>

class StdPoG;

class VEKLinkerImp {
public:
    virtual ~VEKLinkerImp() = default;

    // Replaces the current link by one for the profiles (names or paths, in
    // link order) and the intent; the stage, when not null, receives the
    // engine's progress. 0 when a link was made; nonzero when not, and then
    // there is no link.
    virtual int32_t create_link(std::vector<std::wstring> profiles, int32_t intent,
                                StdPoG* progress_stage) = 0;
    // Interleaved pixels through the current link; the channel counts are the
    // caller's, the engine takes its own from the link. Source and destination
    // may be the same buffer. False when nothing was converted.
    virtual bool transform_colors_16(const uint16_t* source, uint16_t* destination, int32_t count,
                                     int32_t input_channels, int32_t output_channels) = 0;
    virtual bool transform_colors_8(const uint8_t* source, uint8_t* destination, int32_t count,
                                    int32_t input_channels, int32_t output_channels) = 0;
    virtual bool is_loaded() = 0;
};
