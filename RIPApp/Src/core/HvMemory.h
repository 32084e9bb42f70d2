#pragma once
// The memory face of a plug-in's host object: blocks the plug-in takes, kept
// in a table so that whatever it does not give back is freed with the host
// object. No lock: a plug-in uses one host object's memory from one thread
// at a time.

#include "core/contract/IHvMemory.h"

#include <cstddef>
#include <vector>

class HvMemory : public IHvMemory {
public:
    HvMemory();

    void* Allocate(int32_t size) override;
    void Free(void* block) override;
    int32_t Reserved1(int32_t) override { return 0; }
    int32_t Reserved2(int32_t) override { return 0; }
    void Reserved3(int32_t) override {}
    void Reserved4(int32_t) override {}

    // Blocks held now; for tests.
    size_t blocks_held() const;

protected:
    // Frees every block still held.
    ~HvMemory();

private:
    struct Block {
        void* pointer;
        int32_t size;
    };
    // A freed entry keeps its place with a null pointer and is reused.
    std::vector<Block> blocks_;
};
