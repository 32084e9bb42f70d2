/*
 * Builds the line index in one forward pass, reading the log in chunks and pairing bytes into
 * UTF-16LE units. The current measure, its start offset and the previous unit outlive each chunk,
 * so a line or a CR LF pair may straddle two reads. The tail is filled in only when the scan
 * succeeds.
 */
#include "LogIndex_private.h"

#include "LogFileHandle_private.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr size_t chunk_bytes = 64 * 1024;
constexpr char16_t cr = 0x000D;
constexpr char16_t lf = 0x000A;
// A line's length is a 32-bit number; a longer run without a line end (only
// a damaged file holds one) is indexed as several lines.
constexpr uint32_t max_line_units = std::numeric_limits<int32_t>::max() - 1;

} // namespace

bool scan_log_lines(const LogFileHandle& file, int64_t size, const LogLineSink& sink,
                    LogScanTail& tail) {
    std::vector<unsigned char> chunk(chunk_bytes);
    int64_t line_start = 0;
    LogLineMeasure line;
    char16_t previous = 0;
    for (int64_t offset = 0; offset < size;) {
        const size_t want = size_t(std::min<int64_t>(int64_t(chunk_bytes), size - offset));
        const int64_t got = file.read_at(offset, chunk.data(), want);
        if (got < 0)
            return false;
        if (got < 2)
            break; // the file shrank under us: index what was there
        // An odd last byte is left for the next read: with 5 bytes got, 4 are used and offset
        // moves by 4, so units stay aligned.
        const size_t whole = size_t(got) & ~size_t(1);
        for (size_t at = 0; at < whole; at += 2) {
            const auto unit = char16_t(chunk[at] | (chunk[at + 1] << 8));
            const int64_t unit_offset = offset + int64_t(at);
            if (unit == lf) {
                if (line.units() > 0 && previous == cr)
                    line.drop_line_end_cr();
                sink(line_start, line);
                line = LogLineMeasure();
                line_start = unit_offset + 2;
            } else {
                // Splitting before the add makes this unit the first of the next piece, so none is
                // lost.
                if (line.units() == max_line_units) {
                    sink(line_start, line);
                    line = LogLineMeasure();
                    line_start = unit_offset;
                }
                line.add(unit);
            }
            previous = unit;
        }
        offset += int64_t(whole);
    }
    tail.line_end_missing.clear();
    // Zero units here means the data was empty or ended with LF.
    if (line.units() > 0) {
        if (previous == cr) {
            line.drop_line_end_cr();
            // The explicit length keeps the zero high byte, where a plain C string would stop.
            tail.line_end_missing = std::string("\x0A\x00", 2);
        } else {
            tail.line_end_missing = std::string("\x0D\x00\x0A\x00", 4);
        }
        sink(line_start, line);
    }
    return true;
}
