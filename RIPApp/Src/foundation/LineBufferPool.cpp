/*
 * Keeps returned line blocks in lists by exact byte size behind one mutex, and hands them out
 * again last in, first out. The running total of kept bytes changes with each block stored, taken
 * or evicted, and give checks it against the limit.
 */
#include "LineBufferPool.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace line_buffers {

namespace {

constexpr size_t size_classes = 8;

struct SizeClass {
    size_t bytes;
    std::vector<ImageData::Buffer> blocks;
};

struct Pool {
    std::mutex mutex;
    std::vector<SizeClass> classes; // the newest size last
    size_t kept = 0;
};

Pool& pool() {
    static Pool instance;
    return instance;
}

} // namespace

ImageData::Buffer take(size_t bytes) {
    {
        Pool& p = pool();
        std::lock_guard lock(p.mutex);
        for (SizeClass& c : p.classes) {
            if (c.bytes != bytes || c.blocks.empty())
                continue;
            ImageData::Buffer block = std::move(c.blocks.back());
            c.blocks.pop_back();
            p.kept -= bytes;
            return block;
        }
    }
    // Reached with the lock already released; new without an initialiser leaves the bytes unset.
    return ImageData::Buffer(new uint8_t[bytes]);
}

void give(ImageData::Buffer block, size_t bytes) {
    if (!block || bytes == 0)
        return;
    std::vector<ImageData::Buffer> dropped; // freed outside the lock
    Pool& p = pool();
    // The lock must be declared after dropped: locals are destroyed in reverse order, so the mutex
    // is released before the blocks are freed.
    std::lock_guard lock(p.mutex);
    auto found = std::find_if(p.classes.begin(), p.classes.end(),
                              [bytes](const SizeClass& c) { return c.bytes == bytes; });
    if (found == p.classes.end()) {
        if (p.classes.size() == size_classes) {
            // A size not seen lately gives way to the new one.
            dropped = std::move(p.classes.front().blocks);
            p.kept -= p.classes.front().bytes * dropped.size();
            p.classes.erase(p.classes.begin());
        }
        p.classes.push_back({bytes, {}});
        found = p.classes.end() - 1;
    }
    // The total never passes the limit, so this subtraction cannot wrap. With 30 MiB kept, a 3 MiB
    // block exceeds the 2 MiB left and is freed.
    if (bytes > pool_limit_bytes - p.kept) {
        dropped.push_back(std::move(block));
        return;
    }
    found->blocks.push_back(std::move(block));
    p.kept += bytes;
}

size_t kept_bytes() {
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    return p.kept;
}

} // namespace line_buffers
