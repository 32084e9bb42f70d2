#include "PageMemory.h"

#include "PluginKit.h"

#include <algorithm>
#include <cstring>
#include <sys/mman.h>
#include <system_error>
#include <thread>
#include <vector>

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
    const plugin_kit::HelperGrant grant(
        unsigned(std::min<size_t>(copy_helpers(), bytes / bytes_a_helper)));
    const size_t helpers = grant.count();
    // Slices of whole small pages, so that no two threads write one.
    const size_t slice = (bytes / (helpers + 1) + small_page - 1) / small_page * small_page;
    const auto copy_slice = [this, from, bytes, slice](size_t i) {
        const size_t at = i * slice;
        std::memcpy(data_ + at, from + at, std::min(slice, bytes - at));
    };
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    size_t given = 0; // slices 1 to given go to helpers
    try {
        for (size_t i = 1; i <= helpers && i * slice < bytes; given = i++)
            threads.emplace_back(copy_slice, i);
    } catch (const std::system_error&) {
        // No more threads to be had: this one copies what they would have.
    }
    copy_slice(0);
    for (size_t i = given + 1; i * slice < bytes; ++i)
        copy_slice(i);
    for (std::thread& thread : threads)
        thread.join();
}

void PageMemory::release() {
    if (data_ != nullptr)
        munmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
}

} // namespace gs_rip
