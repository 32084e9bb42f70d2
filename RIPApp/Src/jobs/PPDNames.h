#pragma once
// Rules for PPD option names and the texts made from them, shared by the job
// model and the printer types. Plain functions of their arguments (and of the
// catalogue); any thread.
//
// A custom page size is named "Custom" + width + "x" + height in inches, each
// with two decimals, optionally followed by ".Transverse"; such names need not
// be in the PPD.

#include <string>

// True when the name contains "Manual" (case-sensitive).
bool is_manual_slot(const std::wstring& slot);
// True when the first six characters are "Custom".
bool is_custom_page_size(const std::wstring& page_size);
// True when the name contains ".Transverse".
bool has_transverse_suffix(const std::wstring& page_size);
// Reads width and height from a custom name; false when fewer than two numbers
// follow "Custom". transverse, when given, is true exactly when the rest of
// the name after the second number is ".Transverse".
bool parse_custom_page_size(const std::wstring& page_size, double& width, double& height,
                            bool* transverse = nullptr);
// A custom size as "%.2f x %.2f" with " LEF" for a transverse size or " SEF";
// catalogue text 497 for any other name ("Custom" alone, a custom name that
// cannot be read, a PPD size).
std::wstring format_page_size_label(const std::wstring& page_size);
// A resolution or size pair: each number formatted with the narrow format of
// catalogue text 636, then catalogue text 637 with x and y as its arguments.
std::wstring format_size_text(double x, double y);
// Catalogue text 496, the automatic (empty) tray choice.
std::wstring get_none_text();
