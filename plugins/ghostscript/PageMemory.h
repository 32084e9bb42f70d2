#pragma once
// Memory for whole pages the plug-in keeps from page to page: an anonymous
// mapping the kernel may back with huge pages. A page of 60 MB and more is
// otherwise faulted in 4 KiB at a time on its first use, which costs a job
// more than copying the page does, and walks the page tables on every pass.
// Its contents are not cleared: whoever uses it writes it whole first.
// One thread uses it (copy_from starts and ends its own helpers).

#include <cstddef>

namespace gs_rip {

class PageMemory {
public:
    PageMemory() = default;
    ~PageMemory();
    PageMemory(const PageMemory&) = delete;
    PageMemory& operator=(const PageMemory&) = delete;

    // At least bytes bytes, keeping the memory there is when it is enough
    // and not more than twice that (so that one job of large pages does not
    // leave its memory held for the small ones after it), else mapping new
    // memory and faulting it in at once; false, holding none, when the
    // system has no more.
    bool reserve(size_t bytes);
    void release();
    unsigned char* data() const { return data_; }
    // Copies bytes (reserved) from from, a large page on a few threads at
    // once: one thread alone reaches a fraction of the memory's bandwidth.
    void copy_from(const unsigned char* from, size_t bytes);
    // Lays a page of CMYK pixels (a byte a colourant, rows from_stride bytes
    // apart) out as its four planes one after another, each of rows rows of
    // plane_stride bytes (reserved: 4 x plane_stride x rows), a row's bytes
    // past its width 0; on a few threads at once, as copy_from. Ghostscript
    // draws pixels several times faster than planes (each of an image's
    // samples is a fill a row in each plane), and the host takes planes.
    void unpack_cmyk_from(const unsigned char* from, size_t from_stride, size_t width, size_t rows,
                          size_t plane_stride);

private:
    unsigned char* data_ = nullptr;
    size_t size_ = 0;
};

} // namespace gs_rip
