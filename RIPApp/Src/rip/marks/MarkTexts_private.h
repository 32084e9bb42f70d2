#pragma once
// Catalogue ids of the texts the page marks print or report.

#include <cstdint>

namespace mark_text {

inline constexpr uint32_t scale_not_eps = 77;
inline constexpr uint32_t scale_too_wide = 78;
// Slug labels, each printed directly before its value.
inline constexpr uint32_t slug_document = 434;
inline constexpr uint32_t slug_colour = 436;
inline constexpr uint32_t slug_job_name = 437;
inline constexpr uint32_t slug_media = 438;
inline constexpr uint32_t slug_page = 439;
inline constexpr uint32_t slug_job_id = 441;
// The colour value when the page device names no colour.
inline constexpr uint32_t slug_no_colour = 442;
// Printed before the colour path on the proof label.
inline constexpr uint32_t proof_label = 957;

} // namespace mark_text
