#include "PageMemory.h"

#include "PluginKit.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <sys/mman.h>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gs_rip {

namespace {

constexpr size_t huge_page = size_t(2) << 20;
constexpr size_t small_page = 4096;

// A copy shorter than this is not worth a thread's start.
constexpr size_t bytes_a_helper = size_t(8) << 20;

// Threads worth asking for beside the caller for a copy: one for every other
// core but one, at most three; the process's budget may grant fewer.
unsigned copy_helpers() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::min(3u, cores / 2 > 0 ? cores / 2 - 1 : 0u);
}

// Does work(part, parts) for each part of a job cut in parts: one on the
// caller, the others on the helper threads the process's budget grants (up to
// wanted); a part no thread could be started for is the caller's too.
void in_parts(unsigned wanted, const std::function<void(size_t, size_t)>& work) {
    const plugin_kit::HelperGrant grant(wanted);
    const size_t parts = grant.count() + 1;
    std::vector<std::thread> threads;
    threads.reserve(parts - 1);
    size_t given = 0; // parts 1 to given go to helpers
    try {
        for (size_t i = 1; i < parts; given = i++)
            threads.emplace_back(work, i, parts);
    } catch (const std::system_error&) {
        // No more threads to be had: this one does what they would have.
    }
    work(0, parts);
    for (size_t i = given + 1; i < parts; ++i)
        work(i, parts);
    for (std::thread& thread : threads)
        thread.join();
}

// One row of CMYK pixels into its four planes' rows (see unpack_cmyk_from).
void unpack_row(const unsigned char* pixels, size_t width, std::array<unsigned char*, 4> planes) {
    size_t x = 0;
#if defined(__SSE2__)
    // Sixteen pixels at a time: each colourant's byte of four 32-bit pixels,
    // narrowed twice into sixteen bytes.
    const __m128i low_byte = _mm_set1_epi32(0xff);
    for (; x + 16 <= width; x += 16) {
        const unsigned char* at = pixels + 4 * x;
        const __m128i p[4] = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 32)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 48))};
        const auto store = [&](unsigned char* plane, auto colourant) {
            const __m128i narrowed =
                _mm_packus_epi16(_mm_packs_epi32(colourant(p[0]), colourant(p[1])),
                                 _mm_packs_epi32(colourant(p[2]), colourant(p[3])));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(plane + x), narrowed);
        };
        store(planes[0], [&](__m128i v) { return _mm_and_si128(v, low_byte); });
        store(planes[1], [&](__m128i v) { return _mm_and_si128(_mm_srli_epi32(v, 8), low_byte); });
        store(planes[2], [&](__m128i v) { return _mm_and_si128(_mm_srli_epi32(v, 16), low_byte); });
        store(planes[3], [](__m128i v) { return _mm_srli_epi32(v, 24); });
    }
#endif
    for (; x < width; ++x)
        for (size_t c = 0; c < 4; ++c)
            planes[c][x] = pixels[4 * x + c];
}

} // namespace

PageMemory::~PageMemory() {
    release();
}

bool PageMemory::reserve(size_t bytes) {
    if (bytes == 0 || (bytes <= size_ && bytes >= size_ / 2))
        return true;
    release();
    const size_t size = (bytes + huge_page - 1) / huge_page * huge_page;
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return false;
    // Only a hint: without huge pages the memory serves as well.
    madvise(memory, size, MADV_HUGEPAGE);
    data_ = static_cast<unsigned char*>(memory);
    size_ = size;
    // Faulted in now, a page at a time, which a caller may do while it
    // waits for something else, rather than by the first page copied in.
    for (size_t at = 0; at < size; at += small_page)
        data_[at] = 0;
    return true;
}

void PageMemory::copy_from(const unsigned char* from, size_t bytes) {
    const unsigned wanted = unsigned(std::min<size_t>(copy_helpers(), bytes / bytes_a_helper));
    in_parts(wanted, [this, from, bytes](size_t part, size_t parts) {
        // Slices of whole small pages, so that no two threads write one.
        const size_t slice = (bytes / parts + small_page - 1) / small_page * small_page;
        const size_t at = std::min(part * slice, bytes);
        std::memcpy(data_ + at, from + at, std::min(slice, bytes - at));
    });
}

void PageMemory::unpack_cmyk_from(const unsigned char* from, size_t from_stride, size_t width,
                                  size_t rows, size_t plane_stride) {
    const size_t bytes = plane_stride * rows * 4;
    const unsigned wanted = unsigned(std::min<size_t>(copy_helpers(), bytes / bytes_a_helper));
    in_parts(wanted, [=, this](size_t part, size_t parts) {
        const size_t plane_bytes = plane_stride * rows;
        for (size_t row = rows * part / parts, end = rows * (part + 1) / parts; row < end; ++row) {
            unsigned char* to = data_ + row * plane_stride;
            const std::array<unsigned char*, 4> planes = {
                to, to + plane_bytes, to + 2 * plane_bytes, to + 3 * plane_bytes};
            unpack_row(from + row * from_stride, width, planes);
            for (unsigned char* plane : planes)
                std::memset(plane + width, 0, plane_stride - width);
        }
    });
}

void PageMemory::release() {
    if (data_ != nullptr)
        munmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
}

} // namespace gs_rip
