#pragma once
// The kinds of job-settings page, by which the job-settings dialogs register
// and look up their pages. Kinds 1 and 2 are the two forms of the one colour
// page; any_colour stands, in look-ups, for whichever of them is registered.

namespace proof_page {
constexpr int advanced_colour = 1;
constexpr int basic_colour = 2;
constexpr int output = 3;
constexpr int printer = 4;
constexpr int summary = 5;
constexpr int pdf = 6;
constexpr int preview = 7;
constexpr int archive = 8;
constexpr int tracking = 9;
constexpr int any_colour = 11;

constexpr int first_kind = 1;
constexpr int last_kind = 9;
// The most pages one sheet holds.
constexpr int max_pages = 10;
} // namespace proof_page

// The colour page types the colour pages' mode buttons name.
namespace colour_page_type {
constexpr int none = 0;
constexpr int basic = 2;
constexpr int advanced = 3;
} // namespace colour_page_type
