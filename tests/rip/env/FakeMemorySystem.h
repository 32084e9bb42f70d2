/*
 * Hands out zeroed heap memory under two separate books: blocks reached through numeric handles,
 * and pages known by their own address. A test sets the offered sizes and the refusal switches
 * first, runs the code that uses the memory system, then reads the log and the maps to see what
 * was asked for and what is still held. The size queries leave no entry in the log. Whatever was
 * not given back is freed by the destructor.
 */
#pragma once
// A memory system whose memory manager offers what the test says, counts its
// blocks and can refuse them; pages are committed from the heap. Every call
// is recorded by name, in order.

#include "rip/PSMemorySystem.h"

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace env_test {

class FakeMemorySystem : public PSMemorySystem {
public:
    uint64_t offered = 0; // what varava_open answers
    uint64_t physical = 512ull << 20;
    bool refuse_blocks = false; // varava_alloc answers 0
    bool refuse_pages = false;  // commit answers null
    std::vector<std::string> calls;
    // Holds the blocks not yet freed, by handle, so an empty map means that all were given back.
    std::map<uint64_t, void*> blocks;
    std::map<void*, uint64_t> pages;
    uint64_t last_block_size = 0;

    ~FakeMemorySystem() override {
        for (auto& [handle, block] : blocks)
            std::free(block);
        for (auto& [block, size] : pages)
            std::free(block);
    }

    uint64_t varava_open() override {
        calls.push_back("open");
        return offered;
    }
    void varava_close() override { calls.push_back("close"); }
    // Frees the blocks but neither the committed pages nor the handle counter, so a handle from
    // before the clear is not given out again.
    void varava_ClearAll() override {
        calls.push_back("clear");
        for (auto& [handle, block] : blocks)
            std::free(block);
        blocks.clear();
    }
    // The call is logged before the refusal, so a refused attempt shows too, but last_block_size
    // keeps its earlier value. Handles count from 1, which leaves 0 free to mean failure.
    uint64_t varava_alloc(uint64_t size, int32_t kind) override {
        calls.push_back("alloc " + std::to_string(kind));
        if (refuse_blocks)
            return 0;
        last_block_size = size;
        const uint64_t handle = next_handle_++;
        blocks[handle] = std::calloc(1, size);
        return handle;
    }
    void varava_free(uint64_t handle) override {
        calls.push_back("free");
        std::free(blocks[handle]);
        blocks.erase(handle);
    }
    void varava_MemHint(uint64_t, int32_t hint) override {
        calls.push_back("hint " + std::to_string(hint));
    }
    // Looks the handle up with count first, because operator[] alone would add an empty entry for
    // an unknown handle.
    void* varava_GetBuffer(uint64_t handle) override {
        calls.push_back("get");
        return blocks.count(handle) ? blocks[handle] : nullptr;
    }
    void varava_ReleaseBuffer(uint64_t) override { calls.push_back("release"); }

    uint64_t physical_memory() override { return physical; }
    uint64_t page_size() override { return 4096; }
    void* commit(uint64_t size) override {
        calls.push_back("commit " + std::to_string(size));
        if (refuse_pages)
            return nullptr;
        void* block = std::calloc(1, size);
        pages[block] = size;
        return block;
    }
    // The size is only logged; the whole block goes, whatever part of it is named.
    void decommit(void* block, uint64_t size) override {
        calls.push_back("decommit " + std::to_string(size));
        pages.erase(block);
        std::free(block);
    }

private:
    uint64_t next_handle_ = 1;
};

} // namespace env_test
