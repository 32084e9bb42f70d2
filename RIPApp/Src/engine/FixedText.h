#pragma once
// The engine's texts that the system formats into buffers of a fixed size: a
// text that would not fit is cut so that it and its terminator fit, never
// written past the end.

#include <cstddef>
#include <string>

// At most capacity - 1 characters of text (none for a capacity of 0).
inline std::wstring fit_to_buffer(std::wstring text, size_t capacity) {
    const size_t room = capacity == 0 ? 0 : capacity - 1;
    if (text.size() > room)
        text.resize(room);
    return text;
}
