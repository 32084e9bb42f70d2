#pragma once
// PackBits run-length coding of raster rows, shared by the page file writer
// and the print side's readers.
//
// A coded row is a run of packets, each a signed count byte n and its data:
// n from 0 to 127, n + 1 literal bytes follow; n from -1 to -127, one byte
// follows that stands for 1 - n bytes. The coder never writes -128 and never
// lets a packet cross the end of a row.
//
// The coders and decoders work in buffers their callers supply and allocate
// nothing. The decoders are bounded by both ends: they never read past the
// end of the coded data, never write past the row, and say whether the row
// was complete.

#include <cstdint>

// The largest coded size of a row of width bytes.
inline int32_t packbits_max_row_size(int32_t width) {
    return width + (width + 126) / 127 + 1;
}

// Codes length bytes from src to dst; both cursors move past what was read
// and written.
void packbits_encode(const uint8_t*& src, uint8_t*& dst, int32_t length);
// Codes a row of width 4-byte pixels as four coded rows, C, M, Y and K, each
// channel gathered into work (width bytes) first.
void packbits_encode_cmyk(const uint8_t* row, uint8_t*& dst, uint8_t* work, int32_t width);

// Decodes packets from src (which ends at src_end) until width bytes are
// produced; a packet that would pass the row is cut there. Both cursors move.
// When the coded data ends first, the rest of the row is set to 0, dst stops
// at the row's end and the answer is false.
bool packbits_decode(const uint8_t*& src, const uint8_t* src_end, uint8_t*& dst, int32_t width);
// Decodes four coded rows through work (4 x width bytes) into the C, M, Y
// and K bytes of row's 4-byte pixels.
bool packbits_decode_cmyk(const uint8_t*& src, const uint8_t* src_end, uint8_t* row, uint8_t* work,
                          int32_t width);
// The same for three coded rows, through 3 x width bytes of work, into
// 3-byte pixels.
bool packbits_decode_rgb(const uint8_t*& src, const uint8_t* src_end, uint8_t* row, uint8_t* work,
                         int32_t width);
// Decodes lines rows of width pixels of bytes_per_pixel bytes each from src
// into rows: for 4 and 3, each line is as many coded rows, one a channel
// (through work, bytes_per_pixel x width bytes); for 1, one coded row. False
// when the coded data ends first, the rows it did not reach set to 0.
bool packbits_decode_rows(const uint8_t* src, const uint8_t* src_end, uint8_t* rows, int32_t lines,
                          int32_t width, int32_t bytes_per_pixel, uint8_t* work);
