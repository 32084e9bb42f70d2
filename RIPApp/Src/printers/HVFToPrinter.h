#pragma once
// HVFToPrinter: the last stage of a print pipeline for a printer plug-in
// that takes whole pages. Each page goes to the plug-in's page output as an
// HvPage opened over its HVF file, in the order of the job's page order; the
// plug-in's answers become reports to the pipeline (printed-page counts,
// printing, pending, manual-feed cancels) or errors that fail the print.
//
// Two modes, chosen by the setter the pipeline calls before start:
//   stream (set_printer): page files arrive as page begin and end messages
//     from the stage before; page begins pass on, page ends are consumed,
//     and the job's end is kept until the last page has been sent.
//   list (set_job): the job's page files are given; the stage makes the
//     job's begin and end messages itself.
// A page whose file has not come yet is sent once it has. A page file that
// cannot be opened stops the plug-in's job and fails the print, so that no
// job counts as printed with pages missing.
//
// Result codes (IHvPageOutput): 0 a logic error, 1 the printer error, 2 the
// manual-feed rule (an error for a job with page alignments, else a cancel
// report), 3 done, 4 pending, 5 printing.
//
// Threads: the setters before start; everything else on the stage's thread,
// where the plug-in also calls IHvProgress from inside OutputPage. The
// pipeline reads the progress counters from its own thread.

#include "core/contract/IHvJobInfo.h"
#include "core/contract/IHvPageOrder.h"
#include "core/contract/IHvPageOutput.h"
#include "core/contract/IHvProgress.h"
#include "foundation/InterfacePtr.h"
#include "foundation/JobMessages.h"
#include "foundation/StdPoG.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IHvPage;

class HVFToPrinter : public StdPoG, public IHvProgress {
public:
    HVFToPrinter();
    ~HVFToPrinter() override;

    // Stream mode. A null order gives the job the standard page order.
    void set_printer(IHvJobInfo* job, IHvPageOrder* order, IHvPageOutput* output,
                     const std::wstring& input_slot);
    // List mode over the job's page files (entry n - 1 is page n).
    void set_job(IHvJobInfo* job, const std::vector<std::wstring>& page_files, IHvPageOrder* order,
                 IHvPageOutput* output, const std::wstring& input_slot);

    void SetRange(int32_t total) override;
    void SetPosition(int32_t done) override;

    void process() override;
    // Stream mode keeps the job's end; a stop stops the plug-in's job and
    // reports its printed pages; the rest is StdPoG's.
    void handle_message(Message* message) override;

private:
    void process_stream();
    void process_list();
    // Waits for the next page's file; false when the job ended first.
    bool receive_page();
    void print_ready_pages();
    bool print_page(int32_t page_number);

    bool send_begin_job();
    bool send_page(InterfacePtr<IHvPage> page, int32_t page_number);
    void send_end_job();
    // The manual-feed rule: an error for an aligned job, else a cancel report.
    void manual_feed();
    void report_printed(int32_t count);

    void set_order(IHvPageOrder* order);

    InterfacePtr<IHvJobInfo> job_;
    InterfacePtr<IHvPageOrder> order_;
    InterfacePtr<IHvPageOutput> output_;
    std::vector<std::wstring> page_files_;
    std::wstring input_slot_;
    bool stream_mode_ = true;
    std::unique_ptr<JobEndMessage> job_end_;
    int32_t next_ = -1;
    // Set when a page answered manual feed: the job's pages end there.
    bool sequence_ended_ = false;
};
