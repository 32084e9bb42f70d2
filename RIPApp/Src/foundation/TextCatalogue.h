#pragma once
// The text catalogue: every text the user sees, by 32-bit id (group << 16 |
// number), read from the language's catalogue file. Any thread may ask once the
// catalogue is open; a missing text is an empty string and nothing throws.
// Placeholders are "\@01" to "\@09", filled from the arguments in order.

#include <cstdint>
#include <string>
#include <vector>

// Opens the language's catalogue file; called once at start-up.
bool open_text_catalogue(const std::wstring& path);

std::wstring get_text(uint32_t id);
std::string get_text_a(uint32_t id);
// Appends the texts of first .. first + count - 1; false when any was missing.
bool get_text_range(uint32_t first, int32_t count, std::vector<std::wstring>& texts);

std::wstring format_text1(uint32_t id, const std::wstring& a1);
std::wstring format_text2(uint32_t id, const std::wstring& a1, const std::wstring& a2);
std::wstring format_text3(uint32_t id, const std::wstring& a1, const std::wstring& a2,
                          const std::wstring& a3);
std::wstring format_text4(uint32_t id, const std::wstring& a1, const std::wstring& a2,
                          const std::wstring& a3, const std::wstring& a4);
std::string format_text_a1(uint32_t id, const std::string& a1);
std::string format_text_a2(uint32_t id, const std::string& a1, const std::string& a2);
std::string format_text_a6(uint32_t id, const std::string& a1, const std::string& a2,
                           const std::string& a3, const std::string& a4, const std::string& a5,
                           const std::string& a6);
