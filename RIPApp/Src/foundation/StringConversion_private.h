#pragma once
// Conversions that tell a failed conversion apart from an empty text, for the
// readers inside the foundation library that must treat a failure as missing.

#include <optional>
#include <string>

// Multibyte to wide under the calling thread's locale; nothing on a bad sequence.
std::optional<std::wstring> widen_checked(const std::string& text);
// Wide to multibyte under the calling thread's locale; nothing for a character
// the locale cannot represent.
std::optional<std::string> narrow_checked(const std::wstring& text);
