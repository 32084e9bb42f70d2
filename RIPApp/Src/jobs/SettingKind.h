#pragma once
// Setting kinds: the numbers 0 to 40 that name one setting, or one group of
// fields, of a JobSettings record. Kinds 0 to 18 have a choice list in the
// option model; kinds 19 to 40 are flags, numbers and free texts that still
// have a state word there and can appear in change reports. Kind 19 has no
// field. The texts here are shared by every choice list.
//
// The two bracketed placeholder texts are built on first use and kept until
// the program ends; every user runs on the user-interface thread.

#include <cstdint>
#include <string>

namespace setting_kind {
constexpr int32_t printer_type = 0;
constexpr int32_t resolution = 1;
constexpr int32_t input_slot = 2;
constexpr int32_t media_type = 3;
constexpr int32_t page_size = 4;
constexpr int32_t rgb_source = 5;
constexpr int32_t cmyk_link = 6;
constexpr int32_t cmyk_source = 7;
constexpr int32_t destination_profile = 8;
constexpr int32_t rendering_intent = 9;
constexpr int32_t gray_adjustment = 10;
constexpr int32_t rotation = 11;
constexpr int32_t control_scale = 12;
constexpr int32_t k_control_scale = 13;
constexpr int32_t anti_aliasing = 14;
constexpr int32_t sharpness = 15;
constexpr int32_t duplexing = 16;
constexpr int32_t output_bin = 17;
constexpr int32_t stapling = 18;
constexpr int32_t require_calibration = 20;
constexpr int32_t proof_mark = 21;
constexpr int32_t colour_mode = 22;
constexpr int32_t scale = 23;
constexpr int32_t scale_to_fit = 24;
constexpr int32_t copies = 25;
constexpr int32_t page_range = 26;
constexpr int32_t job_slug = 27;
constexpr int32_t rip_only = 28;
constexpr int32_t keep_ripped = 29;
constexpr int32_t varl_proof = 30;
constexpr int32_t collate = 31;
constexpr int32_t reverse_order = 32;
constexpr int32_t create_archive = 33;
constexpr int32_t archive_input = 34;
constexpr int32_t archive_ripped = 35;
constexpr int32_t archive_path = 36;
constexpr int32_t recombine_separations = 37;
constexpr int32_t preview = 38;
constexpr int32_t pdf_password = 39;
constexpr int32_t delete_input = 40;

// Kinds 0 .. count - 1 exist; kinds 0 .. list_count - 1 have a choice list.
constexpr int32_t count = 41;
constexpr int32_t list_count = 19;
} // namespace setting_kind

// The kind's name in change reports; empty for kinds without one and for
// numbers outside 0..40.
std::wstring setting_kind_name(int32_t kind);
// "<" + catalogue text 612 + ">", and "<" + catalogue text 613 + ">".
const std::wstring& none_choice_text();
const std::wstring& off_choice_text();
// True for the kinds whose missing value reads as off: 9, 11, 14, 15, 16, 18.
bool uses_off_text(int32_t kind);
// The placeholder shown for a stored value that is not among the choices:
// the value or its display text in brackets, or the none or off text when
// there is no value. value and text may be null.
void missing_value_text(int32_t kind, const wchar_t* value, const wchar_t* text, std::wstring& out);
