#pragma once
// The page-device keys the interpreter's printer views read from a PPD
// option's PostScript code. Plain functions; any thread.

#include <string>

// The text inside the first parentheses after "/MediaClass", at most 32
// characters; empty when the code sets no class.
std::string read_media_class(const char* code);
// The number after "/MediaWeight"; 0 when the code sets none.
double read_media_weight(const char* code);
// Copies text into a caller's buffer of capacity bytes, cut to capacity - 1
// and terminated; nothing for a null buffer or no capacity.
void copy_cut(const std::string& text, char* buffer, int32_t capacity);
