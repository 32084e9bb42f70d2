#pragma once
// A small fixed set of threads that Deflate-pack the strips of the press's
// TIFF pages, so that a page is packed on several cores while its strips
// still go into the file in order. A thread packs a strip only as a helper of
// the process's one budget, taken through the host for that strip; when none
// is to be had it leaves the strip to its writer.
//
// A writer hands in a strip's rows (pack), or the strip as the page store
// coded it, which the packer decodes into memory of its own first, and takes
// the strip back packed (take), oldest first, keeping only a few strips in
// flight. A strip no
// thread has begun when its writer comes to take it is packed by the writer
// itself, so a page on a busy machine waits for the pool no longer than one
// thread packing it alone would; a pool of no threads packs every strip so.
// A strip is packed as a zlib stream by ISA-L's deflate at its fastest
// level, the same bytes for the same rows whichever thread packs it.
//
// pack, take and drop may be called from any thread; one strip belongs to
// the writer that handed it in. The pool's threads end when it is destroyed,
// after the strip each is packing; strips still queued then are packed by
// the writers that take them.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <thread>
#include <vector>

namespace virtual_press {

class StripPool {
public:
    class Strip;

    // A strip as the page store codes it: PackBits rows, for CMYK and RGB
    // one a channel of each line, for grey one a line.
    struct CodedRows {
        std::vector<uint8_t> bytes;
        int32_t lines = 0;
        int32_t width = 0;   // pixels a row
        int32_t samples = 0; // 1, 3 or 4
    };

    // The deflate's and the decoder's working memory, kept from strip to
    // strip by one thread, so that packing a strip does not set it up anew
    // and a decoded strip is packed while it is still in the caches. One
    // thread at a time.
    class Packer {
    public:
        Packer();
        // False when the deflate refuses the strip.
        bool pack(std::span<const uint8_t> rows, std::vector<uint8_t>& packed);
        // The strip's rows, valid until the next call; false, the rest of
        // them blank, when its coded rows end before its last row.
        bool decode(const CodedRows& coded, std::span<const uint8_t>& rows);

    private:
        // The last strip of one byte value throughout, packed.
        struct Uniform {
            size_t size = 0;
            uint8_t value = 0;
            std::vector<uint8_t> packed;
        };

        bool pack_afresh(std::span<const uint8_t> rows, std::vector<uint8_t>& packed);

        std::vector<uint8_t> hash_tables_;
        std::vector<uint8_t> decoded_;
        std::vector<uint8_t> channels_;
        Uniform uniform_;
        // Room for the worst case, kept so that no strip pays for its pages.
        std::vector<uint8_t> room_;
    };

    explicit StripPool(unsigned threads);
    ~StripPool();
    StripPool(const StripPool&) = delete;
    StripPool& operator=(const StripPool&) = delete;

    // The pool all the press's pages share: a thread for every core but the
    // three the RIP keeps busy (interpreter, conversion, page store), at
    // least one for every other core, at most five.
    static StripPool& shared();

    unsigned threads() const { return unsigned(threads_.size()); }
    // Queues the rows to be packed.
    std::shared_ptr<Strip> pack(std::vector<uint8_t> rows);
    std::shared_ptr<Strip> pack(CodedRows coded);
    struct Packed {
        std::vector<uint8_t> bytes;
        // The rows handed in, for the writer's next strip; empty for a coded
        // strip.
        std::vector<uint8_t> rows;
    };
    // A coded strip whose rows end early.
    struct DamagedStrip : std::runtime_error {
        DamagedStrip() : std::runtime_error("The strip's coded rows end before its last row") {}
    };
    // The strip once packed, by packer when no thread has begun it; throws
    // DamagedStrip for coded rows that end early, std::runtime_error when
    // the strip could not be packed.
    static Packed take(Strip& strip, Packer& packer);
    // A strip its writer no longer wants: never packed unless begun.
    static void drop(Strip& strip);

private:
    std::shared_ptr<Strip> queue(std::shared_ptr<Strip> strip);
    void run();

    std::mutex mutex_;
    std::condition_variable work_;
    std::deque<std::shared_ptr<Strip>> queue_;
    bool ending_ = false;
    std::vector<std::thread> threads_;
};

} // namespace virtual_press
