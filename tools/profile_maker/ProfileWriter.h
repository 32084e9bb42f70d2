#pragma once
// ICC profiles of the profile maker, written with LittleCMS as version 2
// profiles (the server's catalogue reads the version 2 'desc' type) whose
// header names the colour engine's own CMM, 'QZRT'.
//
// The private tag 'oslU' (a multiLocalizedUnicodeType) holds a profile's
// descriptions by language and, under language and country "01", the media
// it is made for; the catalogue offers such a profile for that media only.

#include "PrintingModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace profile_maker {

struct LocalizedText {
    std::string language; // two letters: "en"
    std::string country;  // two letters: "US"
    std::wstring text;
};

struct ProfileTexts {
    // The 'desc' text, ASCII; none when empty.
    std::string description;
    // The 'oslU' tag: written when either is not empty.
    std::wstring media_group;
    std::vector<LocalizedText> localized;
};

// An output profile ('prtr', CMYK to Lab) of the condition, its tables
// sampled from the model for all three intents.
std::vector<uint8_t> make_output_profile(const PrintingCondition& condition,
                                         const ProfileTexts& texts);

// A device link ('link', CMYK to CMYK) from the source condition to the
// destination condition, through their output profiles, perceptual intent.
std::vector<uint8_t> make_device_link(const PrintingCondition& source,
                                      const PrintingCondition& destination,
                                      const ProfileTexts& texts);

// A device link ('link', Lab to CMYK) from colours as measured (D50) to the
// condition's CMYK, relative colorimetric: the conversion profile through
// which spot colours are printed as their measured colour.
std::vector<uint8_t> make_separation_link(const PrintingCondition& destination,
                                          const ProfileTexts& texts);

// A profile of the class and spaces that holds only its texts, for tests of
// what reads them.
std::vector<uint8_t> make_text_profile(uint32_t device_class, uint32_t colour_space, uint32_t pcs,
                                       const ProfileTexts& texts);

// sRGB as LittleCMS builds it, with the texts given.
std::vector<uint8_t> make_srgb_profile(const ProfileTexts& texts);

// The same texts in English, French, Italian, German and Spanish.
std::vector<LocalizedText> in_every_language(const std::wstring& text);

} // namespace profile_maker
