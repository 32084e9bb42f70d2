/*
 * Pulls blocks from the sink, cuts them into lines and reports the pieces to the same sink in
 * input order. A line that starts with "%%" goes to handle_comment, which also passes on the
 * counted data behind it, so that data is never searched for comments. Lines and counted bytes
 * share one read position in the current block, so one can stop in mid-block and the other goes on
 * from there. When get_data returns false the stop flag is set, and that ends the loops.
 */
#include "rip/DSCScanner.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr std::string_view blanks = " \t\n\r";

bool is_line_end(char c) {
    return c == '\n' || c == '\r';
}

std::string trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

// The leading decimal number, as strtoul reads it.
unsigned long leading_count(const std::string& value) {
    return std::strtoul(value.c_str(), nullptr, 10);
}

} // namespace

// Loops because the sink may return true with a null or empty block, which is skipped. The old
// block is released before the next is asked for, so pointers into it are dead from here on.
bool DSCScanner::fill_block() {
    while (position_ >= block_size_) {
        block_.reset();
        block_size_ = 0;
        position_ = 0;
        IDSCParserData::Block next;
        int32_t size = 0;
        if (!sink_.get_data(next, size)) {
            stop = true;
            return false;
        }
        if (size > 0 && next) {
            block_ = std::move(next);
            block_size_ = size;
        }
    }
    return true;
}

int32_t DSCScanner::read_line(char* line, int32_t capacity) {
    int32_t length = 0;
    while (length < capacity) {
        // A new block is fetched in the middle of a line too, so a line may span blocks; at the
        // end of the input the bytes already gathered are still returned.
        if (position_ >= block_size_ && !fill_block())
            break;
        const char c = static_cast<char>(block_[static_cast<size_t>(position_++)]);
        line[length++] = c;
        if (is_line_end(c))
            break;
    }
    return length;
}

void DSCScanner::hand_on_line(const char* line, int32_t length) {
    sink_.on_line(line, length);
    // Counted after the call, so inside on_line the sink sees the total without this line.
    bytes_passed += length;
}

void DSCScanner::scan() {
    char line[line_capacity];
    while (!stop) {
        const int32_t length = read_line(line, line_capacity);
        if (length >= 2 && line[0] == '%' && line[1] == '%') {
            handle_comment(line, length);
            continue;
        }
        // With room in the buffer, an empty line comes only from the end of the input; stop is set
        // by then and the loop ends.
        if (length == 0)
            continue;
        // Searched as C text: a zero byte ends the search.
        if (length >= 7 && line[0] == '%' && line[1] == '!' &&
            std::string_view(line, strnlen(line, static_cast<size_t>(length))).find("EPSF-") !=
                std::string_view::npos)
            sink_.on_eps_start(line, length);
        hand_on_line(line, length);
    }
}

// The first colon ends the keyword: "%%BeginData: 3 Hex Lines" gives "BeginData:" and "3 Hex
// Lines". Without a colon the first blank or line end does: "%%EndComments" gives "EndComments"
// and an empty value.
void DSCScanner::handle_comment(const char* line, int32_t length) {
    const std::string_view text(line + 2, static_cast<size_t>(length - 2));
    std::string keyword;
    std::string value;
    if (const size_t colon = text.find(':'); colon != std::string_view::npos) {
        keyword.assign(text.substr(0, colon + 1));
        value = trimmed(text.substr(colon + 1));
    } else if (const size_t gap = text.find_first_of(blanks); gap != std::string_view::npos) {
        keyword.assign(text.substr(0, gap));
        value = trimmed(text.substr(gap));
    } else {
        keyword.assign(text);
    }
    sink_.on_dsc_comment(keyword, value);
    hand_on_line(line, length);

    if (keyword == "BeginData:") {
        // A value that starts with no number counts as 0, and what follows is then scanned as
        // ordinary lines.
        if (const unsigned long count = leading_count(value); count != 0) {
            if (value.find("Lines") != std::string::npos)
                pass_lines(count);
            else
                pass_bytes(count);
        }
    } else if (keyword == "BeginBinary:") {
        if (const unsigned long count = leading_count(value); count != 0)
            pass_bytes(count);
    }
}

void DSCScanner::pass_lines(unsigned long count) {
    char line[counted_line_capacity];
    for (; count > 0 && !stop; --count) {
        const int32_t length = read_line(line, counted_line_capacity);
        if (length > 0)
            hand_on_line(line, length);
    }
}

void DSCScanner::pass_bytes(unsigned long count) {
    while (count > 0 && !stop) {
        if (position_ >= block_size_ && !fill_block())
            return;
        // The smaller of the two is taken before narrowing, so it fits in 32 bits. A count of
        // 20000 with 16284 bytes left in the block gives pieces of 16284 and 3716.
        const unsigned long available = static_cast<unsigned long>(block_size_ - position_);
        const int32_t piece = static_cast<int32_t>(available < count ? available : count);
        sink_.on_bytes(block_.get() + position_, piece);
        position_ += piece;
        bytes_passed += piece;
        count -= static_cast<unsigned long>(piece);
    }
}
