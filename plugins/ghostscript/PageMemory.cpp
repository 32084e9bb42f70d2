#include "PageMemory.h"

#include <sys/mman.h>

namespace gs_rip {

namespace {

constexpr size_t huge_page = size_t(2) << 20;
constexpr size_t small_page = 4096;

} // namespace

PageMemory::~PageMemory() { release(); }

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

void PageMemory::release() {
    if (data_ != nullptr)
        munmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
}

} // namespace gs_rip
