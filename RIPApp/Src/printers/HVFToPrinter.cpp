/*
 * Drives a printer plug-in through BeginJob, OutputPage and EndJob, giving it pages as whole
 * files. In stream mode the files become known one by one from page messages; in list mode they
 * are all set beforehand and the stage makes the job's begin and end messages itself. Both modes
 * share the print loop, which follows the page order as far as files are there. The plug-in's
 * result codes become messages for the job or exceptions. A request for manual feed ends the page
 * sequence for good, which sequence_ended_ records.
 */
#include "printers/HVFToPrinter.h"

#include "foundation/HvObject.h"
#include "foundation/JobReportMessages.h"
#include "foundation/PageMessages.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "printers/HvPage.h"
#include "printers/PrinterErrors.h"
#include "printers/StdPageOrder.h"

#include <array>

namespace {

constexpr int32_t job_path_capacity = 256;

// Since it does not return, the switch cases that call it need no break.
[[noreturn]] void logic_error(const wchar_t* function) {
    throw osl_logic_error(std::wstring(L"Printer logic error: ") + function);
}

} // namespace

HVFToPrinter::HVFToPrinter() = default;
HVFToPrinter::~HVFToPrinter() = default;

void HVFToPrinter::set_order(IHvPageOrder* order) {
    if (order != nullptr)
        order_ = order;
    else
        order_ = InterfacePtr<IHvPageOrder>(new HvObject<StdPageOrder>(), false);
}

void HVFToPrinter::set_printer(IHvJobInfo* job, IHvPageOrder* order, IHvPageOutput* output,
                               const std::wstring& input_slot) {
    job_ = job;
    set_order(order);
    output_ = output;
    input_slot_ = input_slot;
}

// The page list is complete from the start, and turning stream mode off makes process take the
// list path.
void HVFToPrinter::set_job(IHvJobInfo* job, const std::vector<std::wstring>& page_files,
                           IHvPageOrder* order, IHvPageOutput* output,
                           const std::wstring& input_slot) {
    job_ = job;
    page_files_ = page_files;
    stream_mode_ = false;
    set_order(order);
    output_ = output;
    input_slot_ = input_slot;
}

// The plug-in calls this through the IHvProgress pointer it gets with a page. The done count goes
// back to zero, so that the last range's position does not carry over.
void HVFToPrinter::SetRange(int32_t total) {
    progress_done_ = 0;
    progress_total_ = total;
}

void HVFToPrinter::SetPosition(int32_t done) {
    progress_done_ = done;
}

void HVFToPrinter::handle_message(Message* message) {
    // In stream mode the job end is held until the plug-in's job is finished. The exception ends
    // the wait for pages, and process_stream passes the end on last.
    if (stream_mode_) {
        if (auto* end = dynamic_cast<JobEndMessage*>(message)) {
            job_end_.reset(end);
            throw Thread::ExitThread();
        }
    }
    if (dynamic_cast<StopMessage*>(message) != nullptr) {
        // The message is held here while the plug-in stops, so it is freed if that throws. The
        // plug-in stops and its page count is reported before the base class acts on the stop.
        std::unique_ptr<Message> stop(message);
        int32_t count = 0;
        if (output_)
            output_->Stop(&count);
        report_printed(count);
        StdPoG::handle_message(stop.release());
        return;
    }
    StdPoG::handle_message(message);
}

void HVFToPrinter::process() {
    if (stream_mode_)
        process_stream();
    else
        process_list();
}

void HVFToPrinter::process_stream() {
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
    // False means manual feed was asked for at the start: no page is printed and EndJob is not
    // called.
    if (!send_begin_job())
        return;
    order_->Begin(job_.get());
    next_ = order_->Next();
    // A page the order wants later stays in page_files_ until its number comes up. The loop ends
    // when the order is done, manual feed sets next_ to -1, or the job has ended.
    while (next_ != -1) {
        if (!receive_page())
            break;
        print_ready_pages();
    }
    // Both a finished order and manual feed leave next_ at -1. sequence_ended_ tells them apart:
    // after manual feed the order must not be asked again, or another page could be printed.
    if (!sequence_ended_ && (next_ <= 0 || next_ > int32_t(page_files_.size())))
        next_ = order_->Next();
    print_ready_pages();
    send_end_job();
    if (job_end_)
        StdPoG::handle_message(job_end_.release());
}

// The page begin is passed on, but the page end is taken out of the stream. The file name is
// copied first, because the message is given away before the name is stored.
bool HVFToPrinter::receive_page() {
    try {
        std::unique_ptr<PageBeginMessage> page = next_of<PageBeginMessage>();
        const std::wstring file = page->get_file_name();
        StdPoG::handle_message(page.release());
        next_of<PageEndMessage>();
        page_files_.push_back(file);
        return true;
    } catch (const Thread::ExitThread&) {
        // The job's end was kept; a stop or a closed source ends the stage.
        if (!job_end_)
            throw;
        return false;
    }
}

void HVFToPrinter::process_list() {
    std::array<wchar_t, job_path_capacity> path{};
    job_->GetSpoolFilePath(path.data(), job_path_capacity);
    // Ends the string even if the path fills all 256 characters.
    path.back() = L'\0';
    StdPoG::handle_message(new JobBeginMessage(id_, job_->GetJobId(), path.data()));
    if (!send_begin_job())
        return;
    order_->Begin(job_.get());
    next_ = order_->Next();
    // One pass is enough, as no more files will come. It stops at the first number outside the
    // list: with three files, at 4, 0 or -1.
    print_ready_pages();
    send_end_job();
    StdPoG::handle_message(new JobEndMessage(id_, true));
}

void HVFToPrinter::print_ready_pages() {
    while (!sequence_ended_ && next_ > 0 && next_ <= int32_t(page_files_.size())) {
        if (!print_page(next_)) {
            // Manual feed: no page after this one, whatever the order says.
            sequence_ended_ = true;
            next_ = -1;
            return;
        }
        next_ = order_->Next();
    }
}

// Returns false when the plug-in asked for manual feed, which makes the caller end the sequence.
// page_number counts from 1.
bool HVFToPrinter::print_page(int32_t page_number) {
    const std::wstring& file = page_files_[size_t(page_number - 1)];
    InterfacePtr<IHvPage> page(new HvObject<HvPage>(), false);
    if (!page->Open(file.c_str())) {
        // A page left out would let the job count as printed: the plug-in's
        // job is stopped and the print fails.
        int32_t count = 0;
        output_->Stop(&count);
        report_printed(count);
        throw osl_runtime_error(
            format_text2(print_text::page_file_unreadable, file, std::to_wstring(page_number)));
    }
    // In stream mode the page begins went through the base class in receive_page, so the count is
    // raised here for list mode alone.
    if (!stream_mode_)
        ++pages_begun_;
    return send_page(std::move(page), page_number);
}

void HVFToPrinter::report_printed(int32_t count) {
    send(new JobPrintedPageCountMessage(id_, count));
}

// A job with alignment is turned down with an error; for others a cancel message is sent, and the
// callers report that no further page follows.
void HVFToPrinter::manual_feed() {
    if (has_alignment(job_.get()))
        throw_manual_feed_aligned();
    send(new CancelManualFeedJobMessage(id_));
}

bool HVFToPrinter::send_begin_job() {
    static constexpr const wchar_t* function = L"HVFToPrinter::send_begin_job";
    switch (output_->BeginJob(job_.get(), input_slot_.c_str())) {
    case IHvPageOutput::output_unsupported:
        logic_error(function);
    case IHvPageOutput::output_error:
        throw_printer_error(output_.get(), function);
    case IHvPageOutput::output_manual_feed:
        manual_feed();
        return false;
    default:
        return true;
    }
}

// Sends one page and turns the result code into messages. The count starts at 0, so a plug-in that
// leaves it alone reports no printed pages.
bool HVFToPrinter::send_page(InterfacePtr<IHvPage> page, int32_t page_number) {
    static constexpr const wchar_t* function = L"HVFToPrinter::send_page";
    int32_t count = 0;
    const int32_t code =
        output_->OutputPage(page.get(), page_number, &count, static_cast<IHvProgress*>(this));
    // Drops this stage's reference as soon as the plug-in returns, before messages are sent or an
    // error is thrown. The caller moved its own reference in, so none stays behind there.
    page = nullptr;
    report_printed(count);
    switch (code) {
    case IHvPageOutput::output_unsupported:
        logic_error(function);
    case IHvPageOutput::output_error:
        // The plug-in's job is ended before the exception leaves, because send_end_job is not
        // reached after it.
        output_->EndJob(&count);
        throw_printer_error(output_.get(), function);
    case IHvPageOutput::output_manual_feed:
        manual_feed();
        return false;
    case IHvPageOutput::output_printing:
        send(new JobPrintingMessage(id_, int32_t(id_), false));
        return true;
    default:
        return true;
    }
}

// Also runs after manual feed has cut the pages short, so a job that got past BeginJob still gets
// its EndJob. The printed count goes out before the code is looked at, and so is reported even
// when the job ends in an error.
void HVFToPrinter::send_end_job() {
    static constexpr const wchar_t* function = L"HVFToPrinter::send_end_job";
    int32_t count = 0;
    const int32_t code = output_->EndJob(&count);
    report_printed(count);
    switch (code) {
    case IHvPageOutput::output_unsupported:
        logic_error(function);
    case IHvPageOutput::output_error:
        throw_printer_error(output_.get(), function);
    case IHvPageOutput::output_manual_feed:
        manual_feed();
        break;
    case IHvPageOutput::output_pending:
        send(new JobPendingMessage(id_));
        break;
    case IHvPageOutput::output_printing:
        // The last argument is true here and false after a single page, which lets a receiver tell
        // the two apart.
        send(new JobPrintingMessage(id_, int32_t(id_), true));
        break;
    default:
        break;
    }
}
