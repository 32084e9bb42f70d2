#include "StripPool.h"

#include "Adler32.h"
#include "PluginKit.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace virtual_press {

// A strip goes queued -> packing -> packed or failed, the step to packing
// taken by whichever comes first, a pool thread or its writer; dropped ends
// a strip not yet begun. Its mutex guards state and packed.
class StripPool::Strip {
public:
    enum class State { queued, packing, packed, failed, dropped };

    Strip(Rows rows_given, int level_given) : rows(std::move(rows_given)), level(level_given) {}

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
        bool ok = false;
        try {
            ok = packer.pack({rows.buffer->data() + rows.offset, rows.size}, level, out);
        } catch (const std::bad_alloc&) {
            ok = false;
        }
        {
            std::lock_guard lock(mutex);
            state = ok ? State::packed : State::failed;
            packed = std::move(out);
        }
        done.notify_all();
    }

    std::mutex mutex;
    std::condition_variable done;
    State state = State::queued;
    Rows rows;
    const int level;
    std::vector<uint8_t> packed;
};

namespace {

// zlib's default, which deflateInit takes.
constexpr int default_memory_level = 8;

// The two bytes that begin a zlib stream of a 32 KB window at level, as
// zlib writes them: the method and window, then the level's class and the
// check bits that make the pair a multiple of 31.
std::array<uint8_t, 2> zlib_header(int level) {
    const unsigned level_class = level == Z_DEFAULT_COMPRESSION ? 2
                                 : level < 2                    ? 0
                                 : level < 6                    ? 1
                                 : level == 6                   ? 2
                                                                : 3;
    unsigned header = (Z_DEFLATED + ((MAX_WBITS - 8) << 4)) << 8 | level_class << 6;
    header += 31 - header % 31;
    return {uint8_t(header >> 8), uint8_t(header)};
}

} // namespace

struct StripPool::Packer::Stream {
    z_stream z{};
    int level = 0;
};

StripPool::Packer::Packer() = default;

StripPool::Packer::~Packer() {
    if (stream_)
        deflateEnd(&stream_->z);
}

bool StripPool::Packer::pack(std::span<const uint8_t> rows, int level,
                             std::vector<uint8_t>& packed) {
    // A strip of one value throughout (paper white, mostly: a quarter of a
    // text page's strips) costs zlib as much as one of text, and packs to
    // the same stream every time.
    const bool uniform =
        !rows.empty() && std::memcmp(rows.data(), rows.data() + 1, rows.size() - 1) == 0;
    if (uniform && uniform_.level == level && uniform_.size == rows.size() &&
        uniform_.value == rows[0] && !uniform_.packed.empty()) {
        packed = uniform_.packed;
        return true;
    }
    if (!pack_afresh(rows, level, packed))
        return false;
    if (uniform)
        uniform_ = {level, rows.size(), rows[0], packed};
    return true;
}

bool StripPool::Packer::pack_afresh(std::span<const uint8_t> rows, int level,
                                    std::vector<uint8_t>& packed) {
    if (stream_ && stream_->level != level) {
        deflateEnd(&stream_->z);
        stream_.reset();
    }
    if (!stream_) {
        // Raw deflate in the zlib stream's frame, which is made here so that
        // its checksum is the faster one: the same bytes zlib would write.
        auto stream = std::make_unique<Stream>();
        if (deflateInit2(&stream->z, level, Z_DEFLATED, -MAX_WBITS, default_memory_level,
                         Z_DEFAULT_STRATEGY) != Z_OK)
            return false;
        stream->level = level;
        stream_ = std::move(stream);
    } else if (deflateReset(&stream_->z) != Z_OK) {
        return false;
    }
    z_stream& z = stream_->z;
    const std::array<uint8_t, 2> header = zlib_header(level);
    room_.resize(
        std::max(room_.size(), header.size() + size_t(deflateBound(&z, uLong(rows.size()))) + 4));
    std::copy(header.begin(), header.end(), room_.begin());
    z.next_in = const_cast<Bytef*>(rows.data());
    z.avail_in = uInt(rows.size());
    z.next_out = room_.data() + header.size();
    z.avail_out = uInt(room_.size() - header.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END)
        return false;
    size_t end = header.size() + size_t(z.total_out);
    const uint32_t sum = adler32_of(1, rows.data(), rows.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        room_[end++] = uint8_t(sum >> shift);
    packed.assign(room_.begin(), room_.begin() + std::ptrdiff_t(end));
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

std::shared_ptr<StripPool::Strip> StripPool::pack(Rows rows, int level) {
    auto strip = std::make_shared<Strip>(std::move(rows), level);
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
    strip.done.wait(lock, [&] {
        return strip.state == Strip::State::packed || strip.state == Strip::State::failed;
    });
    if (strip.state == Strip::State::failed)
        throw std::runtime_error("A strip of the page could not be compressed");
    return {std::move(strip.packed), std::move(strip.rows.buffer)};
}

void StripPool::drop(Strip& strip) {
    std::lock_guard lock(strip.mutex);
    if (strip.state == Strip::State::queued) {
        strip.state = Strip::State::dropped;
        strip.rows = {};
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
