#include "PageCopy.h"

#include "core/contract/IHvPage.h"
#include "core/contract/IHvPagePlates.h"
#include "core/contract/IHvProgress.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace virtual_press {

namespace {

// The number of separation plates of the page; 0 for a composite page, and
// for a page that cannot tell.
int32_t plates_of(IHvPage& page) {
    auto* plates = static_cast<IHvPagePlates*>(page.QueryInterface(IHvPagePlates::interface_name));
    if (plates == nullptr)
        return 0;
    const int32_t count = plates->GetPlateCount();
    plates->Release();
    return count;
}

// Decoded strips on their way from the thread that reads the page to the one
// that writes the file, so that reading the next strip and packing and
// writing this one go on at once. At most two wait; their buffers come back
// for the strips after them.
class StripHandOff {
public:
    struct Rows {
        std::vector<uint8_t> bytes;
        int32_t lines = 0;
    };

    // A buffer for the next strip: one the writer is done with, if any.
    std::vector<uint8_t> spare() {
        std::lock_guard lock(mutex_);
        if (spares_.empty())
            return {};
        std::vector<uint8_t> buffer = std::move(spares_.back());
        spares_.pop_back();
        return buffer;
    }
    // Waits for room; false, the rows dropped, once the writer has failed.
    bool put(Rows rows) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return waiting_.size() < most_waiting || failed_; });
        if (failed_)
            return false;
        waiting_.push_back(std::move(rows));
        changed_.notify_all();
        return true;
    }
    // No more strips come.
    void close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        changed_.notify_all();
    }
    // The next strip, waiting for it; false once all are taken.
    bool take(Rows& rows) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !waiting_.empty() || closed_; });
        if (waiting_.empty())
            return false;
        rows = std::move(waiting_.front());
        waiting_.pop_front();
        changed_.notify_all();
        return true;
    }
    void give_back(std::vector<uint8_t> buffer) {
        std::lock_guard lock(mutex_);
        spares_.push_back(std::move(buffer));
    }
    // The writer stops: what waits and what comes is dropped.
    void fail() {
        std::lock_guard lock(mutex_);
        failed_ = true;
        waiting_.clear();
        changed_.notify_all();
    }

private:
    static constexpr size_t most_waiting = 2;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Rows> waiting_;
    std::vector<std::vector<uint8_t>> spares_;
    bool closed_ = false;
    bool failed_ = false;
};

} // namespace

PageFormat copy_page(IHvPage& page, IHvProgress* progress, PageFile& file) {
    // Four plates answer the colour mode of CMYK; they would print as noise.
    if (const int32_t plates = plates_of(page); plates > 0)
        throw std::runtime_error(
            "The page is made of " + std::to_string(plates) +
            " separation plates, which the press prints only as one composite page");
    PageFormat format;
    page.GetSize(&format.width, &format.height);
    if (!page.GetResolution(&format.x_dpi, &format.y_dpi))
        format.x_dpi = format.y_dpi = 0.0;
    format.samples = page.GetColorMode();
    // The proof's strips are parts of the stored page's, so that a decoded
    // strip is packed where it was decoded, not copied into other strips.
    int32_t stored_rows = 0;
    page.GetStripSize(0, 0, &stored_rows, nullptr);
    TiffPageWriter writer(file.take_descriptor(), file.path(), format, StripPool::shared(),
                          uint32_t(std::max(stored_rows, 0)));
    if (progress != nullptr)
        progress->SetRange(format.height);
    // The page is read on this thread, which the server's page and progress
    // objects belong to; the writer packs and writes on one of its own.
    StripHandOff hand_off;
    std::exception_ptr write_failure;
    std::thread writing([&] {
        try {
            StripHandOff::Rows rows;
            while (hand_off.take(rows))
                hand_off.give_back(writer.write_strip(std::move(rows.bytes), rows.lines));
        } catch (...) {
            write_failure = std::current_exception();
            hand_off.fail();
        }
    });
    const auto finish_writing = [&] {
        hand_off.close();
        writing.join();
    };
    try {
        const int32_t strips = page.GetStripCount();
        int32_t rows_read = 0;
        for (int32_t strip = 0; strip < strips && rows_read < format.height; ++strip) {
            int32_t lines = 0;
            page.GetStripSize(0, strip, &lines, nullptr);
            if (lines < 0 || lines > format.height)
                throw std::runtime_error("Strip " + std::to_string(strip) + " of the page claims " +
                                         std::to_string(lines) + " rows");
            // Every byte is decoded into, or the strip fails.
            StripHandOff::Rows rows{hand_off.spare(), lines};
            rows.bytes.resize(size_t(lines) * writer.row_bytes());
            if (!page.ReadDecodedStrip(strip, rows.bytes.data()))
                throw std::runtime_error("Strip " + std::to_string(strip) +
                                         " of the page could not be read");
            if (!hand_off.put(std::move(rows)))
                break; // the writer failed: its failure is the page's
            rows_read += lines;
            if (progress != nullptr)
                progress->SetPosition(std::min(rows_read, format.height));
        }
    } catch (...) {
        hand_off.fail();
        finish_writing();
        throw;
    }
    finish_writing();
    if (write_failure)
        std::rethrow_exception(write_failure);
    writer.finish();
    return format;
}

} // namespace virtual_press
