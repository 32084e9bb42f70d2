#include "StripPool.h"

#include "PluginKit.h"

#include "hvf/PackBits.h"

#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

namespace virtual_press {

// A strip goes queued -> packing -> packed, damaged or failed, the step to
// packing taken by whichever comes first, a pool thread or its writer;
// dropped ends a strip not yet begun. Its mutex guards state and packed.
class StripPool::Strip {
public:
    enum class State { queued, packing, packed, damaged, failed, dropped };

    explicit Strip(std::vector<uint8_t> rows_given) : rows(std::move(rows_given)) {}
    explicit Strip(CodedRows coded_given) : is_coded(true), coded(std::move(coded_given)) {}

    // True for the one caller that is to pack the strip.
    bool claim() {
        std::lock_guard lock(mutex);
        if (state != State::queued)
            return false;
        state = State::packing;
        return true;
    }

    void pack_with(Packer& packer) {
        std::vector<uint8_t> out;
        State result = State::failed;
        try {
            std::span<const uint8_t> bytes = rows;
            if (is_coded && !packer.decode(coded, bytes))
                result = State::damaged;
            else if (packer.pack(bytes, out))
                result = State::packed;
        } catch (const std::bad_alloc&) {
            result = State::failed;
        }
        {
            std::lock_guard lock(mutex);
            state = result;
            packed = std::move(out);
            coded = {};
        }
        done.notify_all();
    }

    bool finished() const {
        return state == State::packed || state == State::damaged || state == State::failed;
    }

    std::mutex mutex;
    std::condition_variable done;
    State state = State::queued;
    const bool is_coded = false;
    std::vector<uint8_t> rows;
    CodedRows coded;
    std::vector<uint8_t> packed;
};

namespace {

// ISA-L's fastest deflate packs a press page's strips in a fifth of the time
// zlib's fastest takes, and tighter (text 0.69 MB a 400 dpi letter page
// against 0.80, a photograph 3.4 MB against 3.8).
constexpr int fastest_level = 1;

// What a zlib stream of size bytes takes at the most: deflate's stored
// blocks of up to 65,535 bytes, five bytes of header each, in the stream's
// two-byte header and four-byte checksum.
size_t most_packed_bytes(size_t size) {
    return size + 5 * (size / 65535 + 1) + 6;
}

} // namespace

StripPool::Packer::Packer() : hash_tables_(ISAL_DEF_LVL1_DEFAULT) {}

bool StripPool::Packer::decode(const CodedRows& coded, std::span<const uint8_t>& rows) {
    const size_t row_bytes = size_t(std::max(coded.width, 0)) * size_t(coded.samples);
    decoded_.resize(row_bytes * size_t(std::max(coded.lines, 0)));
    channels_.resize(row_bytes);
    rows = decoded_;
    return packbits_decode_rows(coded.bytes.data(), coded.bytes.data() + coded.bytes.size(),
                                decoded_.data(), coded.lines, coded.width, coded.samples,
                                channels_.data());
}

bool StripPool::Packer::pack(std::span<const uint8_t> rows, std::vector<uint8_t>& packed) {
    // A strip of one value throughout (paper white, mostly: a quarter of a
    // text page's strips) packs to the same stream every time.
    const bool uniform =
        !rows.empty() && std::memcmp(rows.data(), rows.data() + 1, rows.size() - 1) == 0;
    if (uniform && uniform_.size == rows.size() && uniform_.value == rows[0] &&
        !uniform_.packed.empty()) {
        packed = uniform_.packed;
        return true;
    }
    if (!pack_afresh(rows, packed))
        return false;
    if (uniform)
        uniform_ = {rows.size(), rows[0], packed};
    return true;
}

bool StripPool::Packer::pack_afresh(std::span<const uint8_t> rows, std::vector<uint8_t>& packed) {
    // ISA-L counts in 32 bits; a strip is far below that.
    if (most_packed_bytes(rows.size()) > std::numeric_limits<uint32_t>::max())
        return false;
    room_.resize(std::max(room_.size(), most_packed_bytes(rows.size())));
    isal_zstream stream;
    isal_deflate_stateless_init(&stream);
    stream.level = fastest_level;
    stream.level_buf = hash_tables_.data();
    stream.level_buf_size = uint32_t(hash_tables_.size());
    stream.gzip_flag = IGZIP_ZLIB;
    stream.end_of_stream = 1;
    stream.flush = NO_FLUSH;
    stream.next_in = const_cast<uint8_t*>(rows.data());
    stream.avail_in = uint32_t(rows.size());
    stream.next_out = room_.data();
    stream.avail_out = uint32_t(room_.size());
    if (isal_deflate_stateless(&stream) != COMP_OK)
        return false;
    packed.assign(room_.begin(), room_.begin() + std::ptrdiff_t(stream.total_out));
    return true;
}

StripPool::StripPool(unsigned threads) {
    threads_.reserve(threads);
    for (unsigned i = 0; i < threads; ++i)
        threads_.emplace_back([this] { run(); });
}

StripPool::~StripPool() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    work_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

StripPool& StripPool::shared() {
    const int cores = int(std::thread::hardware_concurrency());
    static StripPool pool(unsigned(std::min(5, std::max(cores / 2, cores - 3))));
    return pool;
}

std::shared_ptr<StripPool::Strip> StripPool::pack(std::vector<uint8_t> rows) {
    return queue(std::make_shared<Strip>(std::move(rows)));
}

std::shared_ptr<StripPool::Strip> StripPool::pack(CodedRows coded) {
    return queue(std::make_shared<Strip>(std::move(coded)));
}

std::shared_ptr<StripPool::Strip> StripPool::queue(std::shared_ptr<Strip> strip) {
    if (threads_.empty())
        return strip;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(strip);
    }
    work_.notify_one();
    return strip;
}

StripPool::Packed StripPool::take(Strip& strip, Packer& packer) {
    if (strip.claim())
        strip.pack_with(packer);
    std::unique_lock lock(strip.mutex);
    strip.done.wait(lock, [&] { return strip.finished(); });
    if (strip.state == Strip::State::damaged)
        throw DamagedStrip();
    if (strip.state == Strip::State::failed)
        throw std::runtime_error("A strip of the page could not be compressed");
    return {std::move(strip.packed), std::move(strip.rows)};
}

void StripPool::drop(Strip& strip) {
    std::lock_guard lock(strip.mutex);
    if (strip.state == Strip::State::queued) {
        strip.state = Strip::State::dropped;
        strip.rows = {};
        strip.coded = {};
    }
}

void StripPool::run() {
    Packer packer;
    for (;;) {
        std::shared_ptr<Strip> strip;
        {
            std::unique_lock lock(mutex_);
            work_.wait(lock, [&] { return ending_ || !queue_.empty(); });
            if (ending_)
                return;
            strip = std::move(queue_.front());
            queue_.pop_front();
        }
        // A helper of the process's budget while it packs; with none to be
        // had the strip is left to its writer, who packs it as it takes it.
        const plugin_kit::HelperGrant grant(1);
        if (grant.count() == 1 && strip->claim())
            strip->pack_with(packer);
    }
}

} // namespace virtual_press
