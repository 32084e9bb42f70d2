#pragma once
// A text of a page device. They are never null by contract; a page device of
// the interpreter's own is not trusted that far.

#include <string>

inline std::string page_device_text(const char* text) {
    return text != nullptr ? text : "";
}
