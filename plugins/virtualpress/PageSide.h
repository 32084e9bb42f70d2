#pragma once
// Which side of its sheet a page of a two-sided job prints on. The job's
// first page is a front; the pages after it take the back and the next
// front in turn, whatever order they arrive in, so that the same page prints
// on the same side in every copy. A one-sided job's pages have no side.

#include <cstdint>
#include <string>

namespace virtual_press {

struct Duplexing {
    // The job's duplex option: 0 one-sided, 1 bound on the long edge, 2 on
    // the short edge (the back turned head to foot).
    int32_t mode = 0;
    // The first page the job prints: 1, or the first of its page range.
    int32_t first_page = 1;
};

// "front", "back", or empty for a one-sided job.
std::string side_of(const Duplexing& duplexing, int32_t page_number);

// How the journal names the job's sides: ", two-sided (long edge)" and the
// like, empty for a one-sided job.
std::string duplexing_note(const Duplexing& duplexing);

} // namespace virtual_press
