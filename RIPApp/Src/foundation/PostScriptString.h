#pragma once
// Text made safe to stand between "(" and ")" in a PostScript string: the one
// rule for every string the server and its plug-ins write into PostScript.
//
// A value from outside (a job, printer, tray or user name, a path) put in
// unescaped could close the string early and run the rest as PostScript.
// "\", "(" and ")" get a backslash; control characters (below 32, and 127)
// become "\ddd" in octal so that no line end or other control reaches the
// interpreter raw and the text stays on one line. Other bytes, the 8-bit ones
// included, pass unchanged. A plain function of its argument; any thread.

#include <string>
#include <string_view>

std::string escape_postscript_string(std::string_view text);
