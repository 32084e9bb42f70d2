#pragma once
// PrintPipeLine: prints a job whose pages are on disk already: a job RIP'ed
// to the end before a printer took it (23), an HVF job, or a job of the
// unsupported input type, whose spool file goes to the printer as it is.
// The chain is short: a CJobArchiveWriter when the job is archived while it
// prints, then one HVFToPrinter that reads the page files in page order and
// drives the printer plug-in. Reports, the job's leaving and the status are
// StdRIPPipeLine's.
//
// The Scheduler chooses and checks out the printer (select_printer), creates
// the pipeline as HvObject<PrintPipeLine>, gives it its id and calls
// start_print_processing on its own thread. On true the pipeline holds the
// job and the printer and gives both back when it ends; on false it holds
// neither, and the Scheduler undoes its check-outs.

#include "engine/StdRIPPipeLine.h"

#include <vector>

class PrintPipeLine : public StdRIPPipeLine {
public:
    // Takes job, builds the chain for it on printer and starts it,
    // reporting to scheduler; media_position -1 is the manual feed. Without
    // a printer, or when the start fails (the job then in the error state 2
    // with the failure as its message), the result is false and job holds
    // the job again; on true job is empty.
    bool start_print_processing(JobCheckout& job, Printer* printer, int32_t media_position,
                                InterfacePtr<IMessageDest> scheduler);
    // The archive writer as the first stage, over the page files.
    void attach_archive_writer(const std::vector<std::wstring>& files);

    // Tells the plug-in's page output to stop and gives it two seconds to
    // do so before the stages are stopped.
    void halt(bool hold) override;

protected:
    ~PrintPipeLine() = default;

private:
    bool build_and_start(Printer& printer, int32_t media_position,
                         InterfacePtr<IMessageDest> scheduler);
};
