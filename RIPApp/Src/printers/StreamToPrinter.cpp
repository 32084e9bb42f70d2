/*
 * Pulls messages from source_ one at a time and turns each into a call on the printer plug-in. A
 * handler makes its call and gives the answer to handle_result, which either returns, so that the
 * handler goes on, or closes what is open and throws. The handlers share job_open_ and page_open_,
 * which are set before the opening call and cleared before the closing one, so that close_open can
 * run at any point without ending a job or page twice. progress_done_ counts the lines given out
 * and also numbers the next one for OutputLine.
 */
#include "printers/StreamToPrinter.h"

#include "foundation/ImageMessages.h"
#include "foundation/JobMessages.h"
#include "foundation/JobReportMessages.h"
#include "foundation/MessageTable.h"
#include "foundation/PageMessages.h"
#include "foundation/osl_exception.h"
#include "printers/BandOutputMessage.h"
#include "printers/CompressionDataMessage.h"
#include "printers/PrinterErrors.h"

#include <array>
#include <memory>

namespace {

// The plug-in's colour codes for the page's colour types.
constexpr int32_t printer_grey = 1;
constexpr int32_t printer_rgb = 3;
constexpr int32_t printer_cmyk = 4;
// The plane that carries a page of plates, one plate after another.
constexpr int32_t plate_plane = 4;

// A number in one of OutputFrame's address slots.
const uint8_t* as_word(int32_t value) {
    // The number itself becomes the pointer's value, so 4 channels travel as address 4. Such a
    // pointer must never be read through.
    return reinterpret_cast<const uint8_t*>(static_cast<intptr_t>(value));
}

} // namespace

StreamToPrinter::StreamToPrinter() = default;

StreamToPrinter::~StreamToPrinter() {
    // A destructor may not let an exception out: the program would be terminated. Both the
    // plug-in's calls and the report sent by close_open can throw.
    try {
        close_open();
    } catch (...) {
        // A plug-in that fails while its job is closed has nothing more to say.
    }
}

void StreamToPrinter::set_printer(IHvPageOutput* output, IHvJobInfo* job,
                                  const std::wstring& input_slot) {
    output_ = output;
    job_ = job;
    input_slot_ = input_slot;
}

void StreamToPrinter::report_printed(int32_t count) {
    send(new JobPrintedPageCountMessage(id_, count));
}

void StreamToPrinter::report_printed_pages() {
    // Starts at 0, so a plug-in that leaves the count alone is reported as having printed no
    // pages.
    int32_t count = 0;
    output_->GetPrintedPages(&count);
    report_printed(count);
}

void StreamToPrinter::process() {
    // The loop has no exit of its own; the stage leaves it only by an exception from next_message
    // or from a handler.
    for (;;)
        dispatch(next_message(source_.get()));
}

void StreamToPrinter::dispatch(Message* message) {
    // Each row takes the message over, as its handler does.
    static const MessageTable<StreamToPrinter, void> raster_stream{
        [](StreamToPrinter& s, ImageLineMessage& line) { s.handle_image_line_message(&line); },
        [](StreamToPrinter& s, ImageFrameMessage& frame) { s.handle_image_frame_message(&frame); },
        [](StreamToPrinter& s, BandOutputMessage& band) { s.handle_band_output_message(&band); },
        [](StreamToPrinter& s, PageBeginMessage& page) { s.handle_page_begin_message(&page); },
        [](StreamToPrinter& s, CompressionDataMessage& data) {
            s.handle_compression_data_message(&data);
        },
        [](StreamToPrinter& s, PageEndMessage& end) { s.handle_page_end_message(&end); },
        [](StreamToPrinter& s, JobBeginMessage& job) { s.handle_job_begin_message(&job); },
        [](StreamToPrinter& s, JobEndMessage& job_end) { s.handle_job_end_message(&job_end); },
        [](StreamToPrinter& s, StopMessage& stop) { s.handle_stop_message(&stop); },
    };
    if (!raster_stream.dispatch(*this, *message))
        StdPoG::handle_message(message);
}

void StreamToPrinter::handle_job_begin_message(JobBeginMessage* message) {
    // Set before the call, so that a BeginJob that answers with an error is still followed by
    // EndJob when handle_result closes up.
    job_open_ = true;
    const int32_t code = output_->BeginJob(job_.get(), input_slot_.c_str());
    handle_result(code, message,
                  L"StreamToPrinter::handle_job_begin_message : BeginJob is not supported (!)",
                  ManualFeed::cancels, L"StreamToPrinter::handle_job_begin_message");
    // handle_result deletes the message only when it throws, so here it is still owned and can be
    // handed on, even if the job was just cancelled.
    StdPoG::handle_message(message);
}

void StreamToPrinter::handle_page_begin_message(PageBeginMessage* message) {
    // The page gets no BeginPage and page_open_ stays false, which is how handle_page_end_message
    // knows to drop the matching end as well.
    if (cancelled_) {
        delete message;
        return;
    }
    colour_type_ = message->get_colour_space();
    int32_t colour = 0;
    switch (colour_type_) {
    case page_colour_gray:
    // A page of plates is announced as grey, one channel; its lines are later read from
    // plate_plane instead of the grey data.
    case page_colour_plates:
        colour = printer_grey;
        break;
    case page_colour_rgb:
        colour = printer_rgb;
        break;
    case page_colour_cmyk:
        colour = printer_cmyk;
        break;
    default:
        delete message;
        throw osl_logic_error(L"StreamToPrinter::handle_page_begin_message : unknown color space");
    }
    const PageGeometry& g = message->get_geometry();
    const std::array<int32_t, 2> x = resolution_words(g.x_resolution);
    const std::array<int32_t, 2> y = resolution_words(g.y_resolution);
    // Stays true when BeginPage answers with manual feed and the job is cancelled, so this one
    // page still gets its EndPage.
    page_open_ = true;
    const int32_t code =
        output_->BeginPage(message->get_page_number(), g.pixels_per_line, g.pixels_per_line,
                           g.lines, colour, 0, x[0], x[1], y[0], y[1]);
    handle_result(code, message,
                  L"StreamToPrinter::handle_page_begin_message : BeginPage is not supported",
                  ManualFeed::cancels, L"StreamToPrinter::handle_page_begin_message");
    StdPoG::handle_message(message);
}

void StreamToPrinter::handle_compression_data_message(CompressionDataMessage* message) {
    std::unique_ptr<CompressionDataMessage> owned(message);
    const std::vector<uint8_t> data = message->take_data();
    if (cancelled_)
        return;
    const int32_t code = output_->SetPageData(int32_t(data.size()), data.data());
    handle_result(
        code, nullptr,
        L"StreamToPrinter::handle_compression_data_message : SetPageData is not supported",
        ManualFeed::ignored, L"StreamToPrinter::handle_compression_data_message");
}

void StreamToPrinter::handle_image_frame_message(ImageFrameMessage* message) {
    std::unique_ptr<ImageFrameMessage> owned(message);
    int32_t code = IHvPageOutput::output_done;
    const ImageFrameMessage::Layout& layout = message->get_layout();
    if (!cancelled_) {
        // The plug-in receives the address of this array, not of the pixels. The array lives only
        // to the end of this block, so it has to be filled here and cannot be kept by the plug-in.
        const std::array<const uint8_t*, 4> planes = {message->get_plane(0), message->get_plane(1),
                                                      message->get_plane(2), message->get_plane(3)};
        code = output_->OutputFrame(0, layout.pixels_per_line, layout.line_stride, layout.lines,
                                    as_word(layout.planes), as_word(layout.interleaved ? 0 : 1),
                                    reinterpret_cast<const uint8_t*>(planes.data()));
    }
    // Copied out because layout refers into the message, which is deleted two lines on.
    const int32_t lines = layout.lines;
    // Done ahead of the cancel check and of handle_result, which may throw, so the producer gets
    // its frame back in those cases too.
    message->release_frame();
    owned.reset();
    if (cancelled_)
        return;
    handle_result(code, nullptr,
                  L"StreamToPrinter::handle_image_frame_message : OutputLine is not supported",
                  ManualFeed::ignored, L"StreamToPrinter::handle_image_frame_message");
    // Set, not added as for bands: a single frame accounts for all lines of the page.
    progress_done_ = lines;
}

void StreamToPrinter::handle_image_line_message(ImageLineMessage* message) {
    std::unique_ptr<ImageLineMessage> owned(message);
    if (cancelled_)
        return;
    ImageData::Buffer data;
    switch (colour_type_) {
    case page_colour_cmyk:
        data = message->take_cmyk();
        break;
    case page_colour_rgb:
        data = message->take_rgb();
        break;
    case page_colour_gray:
        data = message->take_gray();
        break;
    // Once a page has begun this is the plates case, as handle_page_begin_message throws for a
    // colour type it does not know.
    default:
        data = message->get_separation(plate_plane);
        break;
    }
    // The line's number is the count of lines before it: with 3 lines done, the fourth goes out as
    // number 3. The count moves on only after the result is accepted.
    const int32_t code = output_->OutputLine(0, progress_done_, data.get());
    data.reset();
    owned.reset();
    handle_result(code, nullptr,
                  L"StreamToPrinter::handle_image_line_message : OutputLine is not supported",
                  ManualFeed::ignored, L"StreamToPrinter::handle_image_line_message");
    ++progress_done_;
}

void StreamToPrinter::handle_band_output_message(BandOutputMessage* message) {
    std::unique_ptr<BandOutputMessage> owned(message);
    // Read while the message still exists; the band's bytes are moved out for the same reason, and
    // outlive it until the call is over.
    const int32_t lines = message->get_lines();
    const std::vector<uint8_t> data = message->take_data();
    owned.reset();
    if (cancelled_)
        return;
    const int32_t code = output_->OutputBand(lines, data.data(), int32_t(data.size()));
    handle_result(code, nullptr,
                  L"StreamToPrinter::handle_band_output_message : OutputBand is not supported",
                  ManualFeed::ignored, L"StreamToPrinter::handle_band_output_message");
    // Bands of 128 and then 64 lines take the count from 0 to 128 to 192.
    progress_done_ += lines;
}

void StreamToPrinter::handle_page_end_message(PageEndMessage* message) {
    if (cancelled_ && !page_open_) {
        delete message;
        return;
    }
    // Cleared first, so that an error answer from EndPage does not make close_open end the page a
    // second time.
    page_open_ = false;
    int32_t count = 0;
    const int32_t code = output_->EndPage(&count);
    // Reported before the code is judged, so pages already printed are counted even if
    // handle_result throws.
    report_printed(count);
    handle_result(code, message,
                  L"StreamToPrinter::handle_page_end_message : EndPage is not supported",
                  ManualFeed::ignored, L"StreamToPrinter::handle_page_end_message");
    StdPoG::handle_message(message);
}

void StreamToPrinter::handle_job_end_message(JobEndMessage* message) {
    job_open_ = false;
    int32_t count = 0;
    const int32_t code = output_->EndJob(&count);
    report_printed(count);
    // These two answers are dealt with here because the end of the job needs its own messages:
    // handle_result would ignore pending and would send the printing message with false as its
    // last argument.
    if (code == IHvPageOutput::output_pending)
        send(new JobPendingMessage(id_));
    else if (code == IHvPageOutput::output_printing)
        send(new JobPrintingMessage(id_, int32_t(id_), true));
    else
        handle_result(code, message,
                      L"StreamToPrinter::handle_job_end_message : EndJob is not supported (!)",
                      ManualFeed::ignored, L"StreamToPrinter::handle_job_end_message");
    StdPoG::handle_message(message);
}

void StreamToPrinter::handle_stop_message(Message* message) {
    std::unique_ptr<Message> owned(message);
    int32_t count = 0;
    // Stop comes before close_open, so the plug-in knows of the stop when its page and job are
    // ended. The message is held in owned meanwhile, so a throw from either call frees it.
    output_->Stop(&count);
    report_printed(count);
    close_open();
    StdPoG::handle_message(owned.release());
}

void StreamToPrinter::handle_result(int32_t code, Message* message, const wchar_t* not_supported,
                                    ManualFeed rule, const wchar_t* handler) {
    switch (code) {
    case IHvPageOutput::output_unsupported:
        delete message;
        close_open();
        throw osl_logic_error(not_supported);
    case IHvPageOutput::output_error:
        delete message;
        close_open();
        throw_printer_error(output_.get(), handler);
    case IHvPageOutput::output_manual_feed:
        // A job with alignment cannot go on with manual feed, so it fails here under either rule,
        // also for answers that would otherwise be ignored.
        if (has_alignment(job_.get())) {
            delete message;
            close_open();
            throw_manual_feed_aligned();
        }
        // Only BeginJob and BeginPage pass this rule. Later page begins are dropped once
        // cancelled_ is set, so they do not send the cancel message again.
        if (rule == ManualFeed::cancels) {
            cancelled_ = true;
            send(new CancelManualFeedJobMessage(id_));
        }
        return;
    case IHvPageOutput::output_printing:
        send(new JobPrintingMessage(id_, int32_t(id_), false));
        return;
    default:
        return;
    }
}

void StreamToPrinter::close_open() {
    if (!output_)
        return;
    // -1 stands for no answer: if nothing was open, or the plug-in left the count alone, nothing
    // is reported. EndJob writes over EndPage's count, so answers of 4 and then 5 give one report
    // of 5.
    int32_t count = -1;
    if (page_open_) {
        // Cleared before the call: if EndPage throws, the page is not ended again, while job_open_
        // is still set and a later close_open ends the job.
        page_open_ = false;
        output_->EndPage(&count);
    }
    if (job_open_) {
        job_open_ = false;
        output_->EndJob(&count);
    }
    if (count != -1)
        report_printed(count);
}
