#pragma once
// Text made safe to stand between "(" and ")" in a PostScript string.
//
// A value from outside (a job, printer, tray or user name) put into a form
// unescaped could close the string early and run the rest as PostScript.
// "\", "(" and ")" get a backslash; control characters (below 32, and 127)
// become "\ddd" in octal so that no line end or other control reaches the
// interpreter raw. Other bytes, the 8-bit ones included, pass unchanged.

#include <string>
#include <string_view>

namespace forms {

std::string escape_postscript_string(std::string_view text);

} // namespace forms
