#pragma once
// The white under a mark and the black of its frame, in the page's colour
// model: CMYK pages set CMYK, every other page grey.

#include <string_view>

inline std::string_view mark_white(bool cmyk) {
    return cmyk ? "0 0 0 0 setcmykcolor\n" : "1.0 setgray\n";
}

inline std::string_view mark_black(bool cmyk) {
    return cmyk ? "0 0 0 1.0 setcmykcolor\n1 setlinewidth\n" : "0 setgray\n";
}
