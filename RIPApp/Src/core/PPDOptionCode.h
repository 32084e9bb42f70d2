#pragma once
// Facts a PPD gives only inside the PostScript code of an option: a media
// type's /MediaClass and /MediaWeight, a page size's /LeadingEdge and an input
// slot's /MediaPosition, e.g. a media type whose code is
//     <</MediaType (Gloss) /MediaClass (Coated) /MediaWeight 120>> setpagedevice
//
// Each looks for the first occurrence of the parameter's name in the code (a
// plain, case-sensitive search) and reads what follows it; white space and
// line ends before a number are passed over. Numbers are read with "." as
// the decimal point whatever the calling thread's locale. Plain functions of
// the PPD, which is only read: any thread may call them.

#include "core/contract/IHvPPDInfo.h"

#include <cstdint>
#include <string>

// The text between the "(" after /MediaClass and the next ")", at most 32
// bytes; empty for an unknown media type, a code without /MediaClass or
// nothing between the parentheses.
std::string get_media_class(IHvPPDInfo& ppd, const std::string& media_type);

// The number after /MediaWeight; 0.0 when the media type is unknown or the
// code gives none.
double get_media_weight(IHvPPDInfo& ppd, const std::string& media_type);

// The first run of digits after /LeadingEdge (a sign is passed over, so -1
// reads 1); 0 for index -1, an unknown size or a code without one.
int32_t get_leading_edge(IHvPPDInfo& ppd, int32_t page_size);
int32_t get_page_size_leading_edge(IHvPPDInfo& ppd, const std::string& page_size);

// The integer right after /MediaPosition; -1 for index -1, an unknown slot,
// a code without one or a value that is no integer.
int32_t get_media_position(IHvPPDInfo& ppd, int32_t input_slot);
int32_t get_input_slot_media_position(IHvPPDInfo& ppd, const std::string& input_slot);
