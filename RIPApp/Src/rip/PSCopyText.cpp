/*
 * Copies a string into a caller's fixed buffer: with capacity 4, "abcdef" becomes "abc" and a
 * terminator.
 */
#include "rip/PSCopyText_private.h"

#include <algorithm>
#include <cstring>

void copy_cut(const std::string& text, char* buffer, int32_t capacity) {
    if (buffer == nullptr || capacity <= 0)
        return;
    const size_t length = std::min(text.size(), static_cast<size_t>(capacity - 1));
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}
