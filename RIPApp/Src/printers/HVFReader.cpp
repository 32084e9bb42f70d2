/*
 * Sends HVF page files on as message streams once the job's page order asks for them. The stage
 * body first collects file paths while messages arrive. The vector of paths and the number the
 * order asked for last together decide what can be sent: number n stands for the nth path. Job end
 * interrupts a wait by exception and is held back in a member, so that it leaves the stage after
 * the last page. Reading a page checks strip sizes against the image width before decoding,
 * because the decoder works on raw buffers.
 */
#include "printers/HVFReader.h"

#include "foundation/HvObject.h"
#include "foundation/ImageMessages.h"
#include "foundation/JobSlugLocationMessage.h"
#include "foundation/PageMessages.h"
#include "foundation/PathNames.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "hvf/HVFFormat.h"
#include "hvf/PackBits.h"
#include "hvf/TIFFFile.h"
#include "hvf/TIFFUtil.h"
#include "printers/BandOutputMessage.h"
#include "printers/CompressionDataMessage.h"
#include "printers/StdPageOrder.h"

#include <algorithm>

namespace {

constexpr uint16_t photometric_separated = 5;
constexpr uint32_t damaged_file = 0x60015;
// One PackBits packet, a control byte and its data, expands to at most 128 bytes. The shortest
// possible coded row is worked out from this.
constexpr int32_t packbits_packet = 128;

std::wstring base_name(const std::wstring& path) {
    std::wstring folder;
    std::wstring base;
    std::wstring extension;
    split_path(path, folder, base, extension);
    return base;
}

} // namespace

HVFReader::HVFReader() = default;
HVFReader::~HVFReader() = default;

void HVFReader::set_page_order(IHvJobInfo* job, IHvPageOrder* order) {
    job_ = job;
    if (order != nullptr)
        order_ = order;
    else
        order_ = InterfacePtr<IHvPageOrder>(new HvObject<StdPageOrder>(), false);
}

// The exception unwinds whichever wait is running, and process then finds the end in job_end_.
// Passing the end on here would put it ahead of pages still to be sent.
void HVFReader::handle_message(Message* message) {
    if (auto* end = dynamic_cast<JobEndMessage*>(message)) {
        job_end_.reset(end);
        throw Thread::ExitThread();
    }
    StdPoG::handle_message(message);
}

void HVFReader::process() {
    std::unique_ptr<JobBeginMessage> begin;
    try {
        begin = next_of<JobBeginMessage>();
    } catch (const Thread::ExitThread&) {
        // A job that ended before it began: its end still goes on.
        if (job_end_)
            StdPoG::handle_message(job_end_.release());
        throw;
    }
    StdPoG::handle_message(begin.release());

    order_->Begin(job_.get());
    next_ = order_->Next();
    collect_pages();

    // A number outside the collected paths cannot be served now that no more files are taken, so
    // the order gets one more call. With three files and next_ at 5 or -1, Next is asked again,
    // and its answer is used if it lies from 1 to 3.
    if (next_ <= 0 || next_ > int32_t(paths_.size()))
        next_ = order_->Next();
    send_available_pages();
    if (!job_end_)
        wait_for_job_end();
    StdPoG::handle_message(job_end_.release());
}

// While next_ names a file that has not come, the loop goes on receiving and does not ask the
// order again. The path is stored after the page end has arrived, so a file is not opened between
// its two page messages.
void HVFReader::collect_pages() {
    try {
        while (next_ != -1) {
            std::unique_ptr<PageBeginMessage> page = next_of<PageBeginMessage>();
            const std::wstring path = page->get_file_name();
            mode_ = page->get_colour_space();
            page.reset();
            next_of<PageEndMessage>();
            paths_.push_back(path);
            send_available_pages();
        }
    } catch (const Thread::ExitThread&) {
        // The job ended upstream; a stop or a closed source ends the stage.
        if (!job_end_)
            throw;
    }
}

// The loop has no normal exit: it ends when handle_message keeps the job end and throws. An
// ExitThread without a kept end is a stop or a closed source and goes on up.
void HVFReader::wait_for_job_end() {
    try {
        for (;;) {
            Message* message = next_message(source_.get());
            if (dynamic_cast<PageBeginMessage*>(message) != nullptr ||
                dynamic_cast<PageEndMessage*>(message) != nullptr) {
                delete message;
                continue;
            }
            handle_message(message);
        }
    } catch (const Thread::ExitThread&) {
        if (!job_end_)
            throw;
    }
}

// Page numbers count from 1 and paths_ from 0. If an order asks for 3, 2, 1, nothing is sent until
// the third file is there, and then all three go out in one call.
void HVFReader::send_available_pages() {
    while (next_ > 0 && next_ <= int32_t(paths_.size())) {
        read_page(paths_[size_t(next_ - 1)], next_);
        next_ = order_->Next();
    }
}

void HVFReader::read_page(const std::wstring& path, int32_t page_number) {
    TIFFFile file;
    file.open(path, false, true);
    TIFFUtil util(&file, path);

    PageGeometry geometry;
    bool unit_given = false;
    util.get_page_geometry(0, geometry.pixels_per_line, geometry.lines, unit_given,
                           geometry.x_resolution, geometry.y_resolution);
    geometry.more = {1, 0};
    uint32_t rows_per_strip = 0;
    uint32_t offset_count = 0;
    uint32_t count_count = 0;
    util.get_strip_info(0, rows_per_strip, offset_count, count_count, true);
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> counts;
    util.get_strip_tables(0, offset_count, offsets, count_count, counts);
    uint16_t photometric = 0;
    // A missing tag leaves photometric at 0, which selects one byte per pixel and gray lines.
    if (file.get_count(0, hvf_tag::photometric) == 1)
        file.get_short_tag(0, hvf_tag::photometric, 1, &photometric);
    const int32_t bytes_per_pixel = photometric == photometric_separated ? 4 : 1;
    const bool printer_coded =
        file.find_tag(0, hvf_tag::compression_type, nullptr, nullptr, nullptr);

    const int32_t width = geometry.pixels_per_line;
    const int32_t lines = geometry.lines;
    // Rows per strip may be far larger than the page, up to the full 32-bit range. Cutting it to
    // the page height keeps the cast to int32_t in range: 4294967295 on a page of 3300 lines
    // becomes 3300.
    const int32_t rows = int32_t(std::min<uint32_t>(rows_per_strip, uint32_t(std::max(lines, 1))));
    const uint32_t largest = *std::max_element(counts.begin(), counts.end());
    // A coded row takes at least two bytes per 128 pixels of each channel:
    // a strip too short for its rows is a damaged file, refused before its
    // lines are made.
    const uint64_t least_row =
        2 * ((uint64_t(std::max(width, 0)) + packbits_packet - 1) / packbits_packet) *
        uint64_t(bytes_per_pixel);
    std::vector<uint8_t> strip;
    std::vector<uint8_t> work;
    if (!printer_coded) {
        // If even the largest strip cannot hold one row, the file is refused before the buffers
        // are allocated and before a page begin has gone out. For 2550 pixels in four channels the
        // least row is 2 * 20 * 4 = 160 bytes.
        if (width > 0 && lines > 0 && least_row > largest)
            throw osl_runtime_error(get_text(damaged_file));
        strip.resize(largest);
        work.resize(size_t(std::max(width, 0)) * size_t(bytes_per_pixel));
    }

    progress_done_ = 0;
    progress_total_ = int32_t(offsets.size());

    auto* begin = new PageBeginMessage(geometry, page_number, base_name(path), id_, mode_);
    // The file name has to be set before forward, which gives the message away.
    begin->set_file_name(path);
    forward(begin);
    if (file.get_count(0, hvf_tag::slug_location) > 0) {
        JobSlugLocationMessage::Values values{};
        file.get_slong_tag(0, hvf_tag::slug_location, uint32_t(values.size()), values.data());
        forward(new JobSlugLocationMessage(values, id_));
    }
    if (printer_coded) {
        // An empty block sends no message, so a receiver cannot count on one for each page.
        const uint32_t size = file.get_count(0, hvf_tag::compression_data);
        if (size > 0) {
            std::vector<uint8_t> block(size);
            file.get_byte_tag(0, hvf_tag::compression_data, size, block.data());
            forward(new CompressionDataMessage(id_, std::move(block)));
        }
    }

    int32_t line = 0;
    for (size_t s = 0; s < offsets.size(); ++s) {
        // The last strip may be short: 1000 lines in strips of 300 give 300, 300, 300 and 100. A
        // surplus strip gives 0 lines; a printer-coded one is still sent as a band of 0 lines.
        const int32_t in_strip = std::clamp(lines - line, 0, rows);
        if (printer_coded) {
            std::vector<uint8_t> band(counts[s]);
            file.read_at(offsets[s], counts[s], band.data());
            forward(new BandOutputMessage(id_, in_strip, std::move(band)));
        } else {
            // The earlier check looked at one row of the largest strip; this one looks at all rows
            // of this strip. With 160 bytes as the least row, 100 rows need at least 16000 coded
            // bytes.
            if (uint64_t(in_strip) * least_row > counts[s])
                throw osl_runtime_error(get_text(damaged_file));
            file.read_at(offsets[s], counts[s], strip.data());
            // Rows follow each other in the strip without an index. Nothing in the row loop moves
            // src, so it relies on the decoder to leave src at the start of the next row.
            const uint8_t* src = strip.data();
            const uint8_t* end = src + counts[s];
            for (int32_t i = 0; i < in_strip; ++i) {
                auto message = std::make_unique<ImageLineMessage>(width);
                ImageData::Buffer data(new uint8_t[size_t(width) * size_t(bytes_per_pixel)]);
                if (bytes_per_pixel == 4) {
                    packbits_decode_cmyk(src, end, data.get(), work.data(), width);
                    message->put_cmyk(std::move(data));
                } else {
                    uint8_t* dst = data.get();
                    packbits_decode(src, end, dst, width);
                    message->put_gray(std::move(data));
                }
                forward(message.release());
            }
        }
        line += in_strip;
        ++progress_done_;
    }
    forward(new PageEndMessage(id_));
}
