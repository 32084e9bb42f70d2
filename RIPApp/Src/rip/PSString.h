#pragma once
// The value of a DSC comment written as a PostScript string literal, such as
// "(Quarterly\: Q1)", as plain text. A text that does not begin with "(" comes
// back as it is; one whose string never closes is taken to its end. Escapes:
// \n \r \t \b \f, three-digit octal codes (modulo 256), and any other
// character after a backslash stands for itself. Unescaped parentheses are
// not copied, nested or not. Narrow text in, narrow text out.

#include <string>

std::string unescape_ps_string(const std::string& text);
