#include "Adler32.h"

#include <zlib.h>

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VARONYX_ADLER32_SSSE3 1
#endif

namespace virtual_press {

namespace {

constexpr uint32_t base = 65521;
// The most bytes summed before the sums must be reduced, as in zlib: the
// second sum stays below 2^32.
constexpr size_t most_unreduced = 5552;

uint32_t zlib_adler32(uint32_t adler, const uint8_t* data, size_t size) {
    return uint32_t(adler32_z(adler, data, z_size_t(size)));
}

#ifdef VARONYX_ADLER32_SSSE3

__attribute__((target("ssse3"))) uint32_t lanes_sum(__m128i v) {
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
    return uint32_t(_mm_cvtsi128_si32(v));
}

// For a block of sixteen bytes b0..b15 after sums s1, s2:
//   s1 += b0 + ... + b15
//   s2 += 16 s1 + 16 b0 + 15 b1 + ... + 1 b15
// The s1 before each block is gathered in before, and taken 16 times at
// the end of a run of blocks.
__attribute__((target("ssse3"))) uint32_t adler32_ssse3(uint32_t adler, const uint8_t* data,
                                                        size_t size) {
    uint32_t s1 = adler & 0xffff;
    uint32_t s2 = adler >> 16;
    const __m128i weights = _mm_setr_epi8(16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    const __m128i ones = _mm_set1_epi16(1);
    const __m128i zero = _mm_setzero_si128();
    while (size >= 16) {
        size_t blocks = std::min(size, most_unreduced) / 16;
        size -= blocks * 16;
        __m128i sum1 = _mm_cvtsi32_si128(int(s1));
        __m128i sum2 = _mm_cvtsi32_si128(int(s2));
        __m128i before = zero;
        for (; blocks > 0; --blocks, data += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
            before = _mm_add_epi32(before, sum1);
            sum1 = _mm_add_epi32(sum1, _mm_sad_epu8(bytes, zero));
            sum2 = _mm_add_epi32(sum2, _mm_madd_epi16(_mm_maddubs_epi16(bytes, weights), ones));
        }
        sum2 = _mm_add_epi32(sum2, _mm_slli_epi32(before, 4));
        s1 = lanes_sum(sum1) % base;
        s2 = lanes_sum(sum2) % base;
    }
    return zlib_adler32(s1 | (s2 << 16), data, size);
}

const bool has_ssse3 = __builtin_cpu_supports("ssse3");

#endif

} // namespace

uint32_t adler32_of(uint32_t adler, const uint8_t* data, size_t size) {
#ifdef VARONYX_ADLER32_SSSE3
    if (has_ssse3)
        return adler32_ssse3(adler, data, size);
#endif
    return zlib_adler32(adler, data, size);
}

} // namespace virtual_press
