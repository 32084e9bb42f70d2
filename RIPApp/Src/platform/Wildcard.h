#pragma once
// File-name patterns as Windows matches them: "*" any run of characters, "?"
// any one character, letters without regard to case. A pattern ending in ".*"
// also matches names without an extension ("*.*" matches every name), and one
// ending in a lone "." matches only names without one.

#include <string_view>

namespace platform {

bool matches_wildcard(std::wstring_view name, std::wstring_view pattern);

} // namespace platform
