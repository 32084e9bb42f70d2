/*
 * Answers what a colour space signature stands for by a linear search of one constant table.
 */
#include "iccColorSpace.h"

#include "iccSignature.h"

namespace {

// Signatures are four characters, so shorter names carry a trailing space that must match too. The
// CLR rows count in hexadecimal: 9CLR has 9 channels, ACLR 10 and FCLR 15. MCH5 to MCH8 have the
// channel counts of 5CLR to 8CLR but another PCS use, so the two groups are not interchangeable.
constexpr iccColorSpaceInfo spaces[] = {
    {icc_signature("GRAY"), 1, true, iccPcsUse::link_only},
    {icc_signature("RGB "), 3, true, iccPcsUse::link_only},
    {icc_signature("XYZ "), 3, true, iccPcsUse::always},
    {icc_signature("Lab "), 3, true, iccPcsUse::always},
    {icc_signature("CMY "), 3, true, iccPcsUse::link_only},
    {icc_signature("CMYK"), 4, true, iccPcsUse::link_only},
    {icc_signature("HLS "), 3, false, iccPcsUse::never},
    {icc_signature("HSV "), 3, false, iccPcsUse::never},
    {icc_signature("Luv "), 3, false, iccPcsUse::never},
    {icc_signature("YCbr"), 3, false, iccPcsUse::never},
    {icc_signature("Yxy "), 3, false, iccPcsUse::never},
    {icc_signature("2CLR"), 2, false, iccPcsUse::never},
    {icc_signature("3CLR"), 3, false, iccPcsUse::never},
    {icc_signature("4CLR"), 4, false, iccPcsUse::never},
    {icc_signature("5CLR"), 5, false, iccPcsUse::never},
    {icc_signature("6CLR"), 6, false, iccPcsUse::never},
    {icc_signature("7CLR"), 7, false, iccPcsUse::never},
    {icc_signature("8CLR"), 8, false, iccPcsUse::never},
    {icc_signature("9CLR"), 9, false, iccPcsUse::never},
    {icc_signature("ACLR"), 10, false, iccPcsUse::never},
    {icc_signature("BCLR"), 11, false, iccPcsUse::never},
    {icc_signature("CCLR"), 12, false, iccPcsUse::never},
    {icc_signature("DCLR"), 13, false, iccPcsUse::never},
    {icc_signature("ECLR"), 14, false, iccPcsUse::never},
    {icc_signature("FCLR"), 15, false, iccPcsUse::never},
    {icc_signature("MCH5"), 5, false, iccPcsUse::unknown},
    {icc_signature("MCH6"), 6, false, iccPcsUse::unknown},
    {icc_signature("MCH7"), 7, false, iccPcsUse::unknown},
    {icc_signature("MCH8"), 8, false, iccPcsUse::unknown},
};

} // namespace

// The row lies in static storage: callers may keep the pointer and must not free it. No signature
// occurs twice, so the order of the rows does not affect the result.
const iccColorSpaceInfo* icc_color_space(uint32_t signature) {
    for (const auto& space : spaces)
        if (space.signature == signature)
            return &space;
    return nullptr;
}
