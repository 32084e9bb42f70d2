/*
 * Hands out malloc blocks and records each in a table, which the destructor walks to free what is
 * left. Free clears an entry but keeps its place, and Allocate fills such places before the table
 * grows.
 */
#include "core/HvMemory.h"

#include <algorithm>
#include <cstdlib>

HvMemory::HvMemory() {
    blocks_.reserve(10);
}

HvMemory::~HvMemory() {
    for (const Block& block : blocks_)
        std::free(block.pointer);
}

void* HvMemory::Allocate(int32_t size) {
    if (size < 0)
        return nullptr;
    // One byte at least, so that every block has an address of its own.
    void* pointer = std::malloc(size == 0 ? 1 : static_cast<size_t>(size));
    if (pointer == nullptr)
        return nullptr;
    const auto free_entry = std::find_if(blocks_.begin(), blocks_.end(),
                                         [](const Block& b) { return b.pointer == nullptr; });
    // Growing the table can throw. The new block is then freed, as without an entry nothing would
    // ever release it.
    try {
        if (free_entry != blocks_.end())
            *free_entry = {pointer, size};
        else
            blocks_.push_back({pointer, size});
    } catch (...) {
        std::free(pointer);
        return nullptr;
    }
    return pointer;
}

void HvMemory::Free(void* block) {
    if (block == nullptr)
        return;
    const auto entry = std::find_if(blocks_.begin(), blocks_.end(),
                                    [block](const Block& b) { return b.pointer == block; });
    // A pointer the table does not hold is ignored and never reaches std::free.
    if (entry == blocks_.end())
        return;
    std::free(entry->pointer);
    *entry = {nullptr, 0};
}

size_t HvMemory::blocks_held() const {
    return std::count_if(blocks_.begin(), blocks_.end(),
                         [](const Block& b) { return b.pointer != nullptr; });
}
