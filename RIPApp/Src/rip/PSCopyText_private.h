#pragma once
// Texts handed to the interpreter in its own buffers.

#include <cstdint>
#include <string>

// Copies text into a buffer of capacity bytes, cut to capacity - 1 and
// terminated; nothing for a null buffer or no capacity.
void copy_cut(const std::string& text, char* buffer, int32_t capacity);
