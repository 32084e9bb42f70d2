// The virtual press's page output for pages that come piece by piece: a page
// begins with its size, colour and resolution, its rows come as lines or as
// one frame, and its end files it like a whole page.
#include "PressPrinter.h"

#include "PageFiling.h"
#include "PressJournal.h"

#include <fmt/format.h>

#include <array>
#include <cstring>
#include <vector>

namespace virtual_press {

namespace {

// A number passed in one of OutputFrame's address slots.
intptr_t word_of(const uint8_t* slot) {
    return reinterpret_cast<intptr_t>(slot);
}

} // namespace

// Called with the lock held.
void PressPrinter::drop_streamed_page(const char* why) {
    // Does nothing when no page is under way, so BeginPage and the failure path can call it
    // without checking first.
    if (!streamed_)
        return;
    // The journal line reads the page's numbers, so it has to come before the reset that destroys
    // them.
    note(fmt::format("{}: page {} of job {} dropped unfinished", why, streamed_->page_number,
                     streamed_->job_id));
    streamed_.reset();
}

// Called with the lock held.
int32_t PressPrinter::fail_streamed_page(const char* call, const std::string& failure) {
    // With no page under way the failure is booked on the open job as page 0, and with no job
    // either, as job 0. Both numbers are copied out before the drop below frees the page.
    const int32_t job_id = streamed_ ? streamed_->job_id : (open_ ? open_->id : 0);
    const int32_t page_number = streamed_ ? streamed_->page_number : 0;
    fail_page(call, job_id, page_number, failure);
    drop_streamed_page(call);
    return output_error;
}

int32_t PressPrinter::BeginPage(int32_t page_number, int32_t width, int32_t, int32_t height,
                                int32_t colour, int32_t, int32_t x_low, int32_t x_high,
                                int32_t y_low, int32_t y_high) {
    std::lock_guard lock(mutex_);
    if (!open_) {
        error_ = L"A page came outside a job.";
        note(fmt::format("BeginPage page {}: no job is open", page_number));
        return output_error;
    }
    // A page that never got its EndPage is given up here, so at most one streamed page exists at a
    // time.
    drop_streamed_page("BeginPage");
    // Built aside and moved into streamed_ only once both file and writer exist; a failure halfway
    // therefore leaves no page for the row calls to find.
    auto page = std::make_unique<StreamedPage>();
    page->job_id = open_->id;
    page->page_number = page_number;
    page->side = side_of(open_->duplexing, page_number);
    page->format = PageFormat{width, height, colour, resolution_of(x_low, x_high),
                              resolution_of(y_low, y_high)};
    try {
        // The file comes first because the writer takes over its descriptor.
        page->file = std::make_unique<PageFile>(settings_.output_folder, page->job_id, page_number,
                                                page->side);
        page->writer = std::make_unique<TiffPageWriter>(page->file->take_descriptor(),
                                                        page->file->path(), page->format);
    } catch (const std::exception& e) {
        // Not fail_streamed_page: streamed_ is still empty here, and the failure would be booked
        // as page 0.
        fail_page("BeginPage", page->job_id, page_number, e.what());
        return output_error;
    }
    streamed_ = std::move(page);
    return output_done;
}

// Rows land in the order of the calls; the two leading numbers are ignored, and the writer passes
// over rows beyond the page's height. Strips are packed and filed later, so a failure may surface
// on a later line or only in EndPage.
int32_t PressPrinter::OutputLine(int32_t, int32_t, const uint8_t* data) {
    std::lock_guard lock(mutex_);
    if (!streamed_)
        return fail_streamed_page("OutputLine", "a line came outside a page");
    try {
        if (data == nullptr) {
            // A line without a buffer has no ink.
            const std::vector<uint8_t> blank(streamed_->writer->row_bytes(), 0);
            streamed_->writer->write_rows(blank.data(), 1);
        } else {
            streamed_->writer->write_rows(data, 1);
        }
    } catch (const std::exception& e) {
        return fail_streamed_page("OutputLine", e.what());
    }
    return output_done;
}

int32_t PressPrinter::OutputFrame(int32_t, int32_t width, int32_t stride, int32_t height,
                                  const uint8_t* channels, const uint8_t* planar,
                                  const uint8_t* planes) {
    std::lock_guard lock(mutex_);
    if (!streamed_)
        return fail_streamed_page("OutputFrame", "a frame came outside a page");
    // channels carries a count, not an address, and must never be dereferenced; the same goes for
    // planar below.
    const intptr_t samples = word_of(channels);
    const PageFormat& format = streamed_->format;
    if (planes == nullptr || width != format.width || samples != format.samples || stride <= 0)
        return fail_streamed_page("OutputFrame", "the frame does not fit its page");
    // planes points at an array of four plane addresses, handed over as bytes. All four are read
    // whatever the channel count, so the caller's array must hold four.
    std::array<const uint8_t*, 4> plane{};
    std::memcpy(plane.data(), planes, sizeof(plane));
    // A one-channel frame has the same layout either way and takes the direct path.
    const bool separate = word_of(planar) != 0 && samples > 1;
    const size_t row_bytes = streamed_->writer->row_bytes();
    // Interleaved lines hold every channel: a CMYK page 1000 pixels wide needs a stride of at
    // least 4000.
    if (!separate && size_t(stride) < row_bytes)
        return fail_streamed_page("OutputFrame", "the frame's lines are shorter than its page's");
    std::vector<uint8_t> row(row_bytes);
    try {
        // A frame taller than the page is cut off; after a shorter one the next call goes on at
        // the following row, and EndPage blanks what is still missing.
        for (int32_t y = 0; y < height && y < format.height; ++y) {
            const size_t start = size_t(y) * size_t(stride);
            if (separate) {
                // Interleaves the planes: with four channels, pixel 2 of plane 1 goes to row[9].
                // An absent plane gives zeros.
                for (size_t x = 0; x < size_t(width); ++x)
                    for (size_t c = 0; c < size_t(samples); ++c)
                        row[x * size_t(samples) + c] =
                            plane[c] != nullptr ? plane[c][start + x] : 0;
                streamed_->writer->write_rows(row.data(), 1);
            } else {
                // The writer copies just row_bytes, so any padding up to the stride is left out.
                streamed_->writer->write_rows(plane[0] + start, 1);
            }
        }
    } catch (const std::exception& e) {
        return fail_streamed_page("OutputFrame", e.what());
    }
    return output_done;
}

int32_t PressPrinter::EndPage(int32_t* printed) {
    std::lock_guard lock(mutex_);
    if (!streamed_)
        return fail_streamed_page("EndPage", "a page ended that had not begun");
    StreamedPage& page = *streamed_;
    std::wstring filed;
    try {
        // Fills missing rows, files the strips still in flight and closes the TIFF, which must be
        // complete before file() gives it its page's name.
        page.writer->finish();
        filed = page.file->file();
    } catch (const std::exception& e) {
        return fail_streamed_page("EndPage", e.what());
    }
    // page refers into streamed_, so the page is recorded before the reset.
    record_page("EndPage", page.job_id, page.page_number, page.side, page.format, filed, printed);
    streamed_.reset();
    return output_done;
}

int32_t PressPrinter::SetPageData(int32_t, const uint8_t*) {
    std::lock_guard lock(mutex_);
    note("SetPageData: the press has no strip coding of its own");
    return output_unsupported;
}

int32_t PressPrinter::OutputBand(int32_t, const uint8_t*, int32_t) {
    std::lock_guard lock(mutex_);
    note("OutputBand: the press has no strip coding of its own");
    return output_unsupported;
}

} // namespace virtual_press
