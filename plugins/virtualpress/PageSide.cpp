/*
 * Derives a page's side from its distance to the job's first page.
 */
#include "PageSide.h"

namespace virtual_press {

std::string side_of(const Duplexing& duplexing, int32_t page_number) {
    if (duplexing.mode == 0)
        return {};
    // With first page 3, page 4 differs by 1: back; 64 bits rule out overflow.
    return (int64_t(page_number) - duplexing.first_page) % 2 == 0 ? "front" : "back";
}

std::string duplexing_note(const Duplexing& duplexing) {
    if (duplexing.mode == 0)
        return {};
    return duplexing.mode == 2 ? ", two-sided (short edge)" : ", two-sided (long edge)";
}

} // namespace virtual_press
