// The print side of a job pipeline: closing the RIP chain with the page
// writer (and the job archive writer) when printing cannot start yet, the
// print stages for the chosen printer, and the printer's check-out while the
// job holds it.
#include "engine/StdRIPPipeLine.h"

#include "core/CoreLog.h"
#include "engine/PrintArchive.h"
#include "engine/SelectPrinter.h"
#include "foundation/HvObject.h"
#include "foundation/osl_exception.h"
#include "hvf/HVFWriter.h"
#include "jobs/CJobArchiveWriter.h"
#include "jobs/HvJobInfo.h"
#include "jobs/Job.h"
#include "jobs/JobClock.h"
#include "printers/HVFReader.h"
#include "printers/HVFToPrinter.h"
#include "printers/Printer.h"
#include "printers/PrinterList.h"
#include "printers/PrinterType.h"
#include "printers/StreamToPrinter.h"
#include "rip/raster/NullFilter.h"

namespace {

// The printer type takes whole HVF pages.
constexpr int32_t supports_hv_page_feature = 101;

template <class Stage>
InterfacePtr<HvObject<Stage>> make_stage() {
    return InterfacePtr<HvObject<Stage>>(new HvObject<Stage>(), false);
}

template <class Stage>
InterfacePtr<IPoG> as_stage(const InterfacePtr<HvObject<Stage>>& stage) {
    return InterfacePtr<IPoG>(static_cast<IPoG*>(stage.get()));
}

} // namespace

void StdRIPPipeLine::add_hvf_writer(bool asks_printer) {
    if (asks_printer)
        printer_request_index_ = get_stage_count();
    auto writer = make_stage<HVFWriter>();
    InterfacePtr<IHvJobInfo> info = HvJobInfo::create(*job_);
    // A job kept for a VARL proof keeps its pages in the server's own coding.
    writer->init(info.get(), job_->get_output_folder(), direct_, !job_->settings.varl_proof);
    describe_job_for_hvf(*writer.get(), job_->settings);
    rip_end_index_ = add_stage(as_stage(writer));
    raster_writer_added_ = true;
}

void StdRIPPipeLine::add_job_archive_writer() {
    auto writer = make_stage<CJobArchiveWriter>();
    InterfacePtr<IHvJobInfo> info = HvJobInfo::create(*job_);
    writer->set_job_info(info.get(), open_print_archive(*job_, job_->settings.archive_input,
                                                        job_->settings.archive_ripped));
    rip_end_index_ = add_stage(as_stage(writer));
}

void StdRIPPipeLine::finish_rip_chain() {
    if (!raster_writer_added_) {
        add_hvf_writer(false);
        if (job_->settings.create_archive)
            add_job_archive_writer();
    } else {
        add_stage(as_stage(make_stage<NullFilter>()));
    }
    start_pending_stages(false);
}

void StdRIPPipeLine::build_print_chain(int32_t media_position) {
    InterfacePtr<IHvJobInfo> info = HvJobInfo::create(*job_);
    InterfacePtr<IHvPageOrder> order = printer_->get_page_order();
    InterfacePtr<IHvPageOutput> output = printer_->get_page_output();
    // The print stages have nothing to print through without it.
    if (!output)
        throw osl_runtime_error(L"The printer's plug-in takes no pages.");
    const std::wstring output_name = print_output_name(*job_, media_position);
    const auto add_stream_stage = [&] {
        print_index_ = get_stage_count();
        auto stream = make_stage<StreamToPrinter>();
        stream->set_printer(output.get(), info.get(), output_name);
        add_stage(as_stage(stream));
    };
    if (!raster_writer_added_) {
        // The raster goes to the printer as it is made.
        add_stream_stage();
    } else if (printer_->get_printer_type().get_feature(supports_hv_page_feature) != 0) {
        print_index_ = get_stage_count();
        auto pages = make_stage<HVFToPrinter>();
        pages->set_printer(info.get(), order.get(), output.get(), output_name);
        add_stage(as_stage(pages));
    } else {
        // The pages are read back and streamed to a plug-in that takes
        // raster piece by piece.
        auto reader = make_stage<HVFReader>();
        reader->set_page_order(info.get(), order.get());
        add_stage(as_stage(reader));
        add_stream_stage();
    }
    start_pending_stages(false);
}

void StdRIPPipeLine::publish_printer(Printer& printer) {
    job_->print_started = job_time_now();
    job_->printer_id = printer.get_id();
    job_->printer_name = printer.get_name();
    printer.set_state(job_->id);
    PrinterList* list = get_the_printer_list();
    if (list == nullptr)
        throw osl_logic_error(L"Initializer Error: \"Printer List\" pointer is NULL.");
    list->update(printer.get_id(), &printer);
}

void StdRIPPipeLine::give_printer_back() {
    if (printer_ == nullptr)
        return;
    // A job the press took to print later is counted when the Scheduler hears
    // from the press that it printed.
    if (job_ != nullptr && !printing_seen_)
        printer_->add_print_count(job_->printed_count);
    printer_->set_state(0);
    PrinterList* list = get_the_printer_list();
    if (list == nullptr) {
        log_missing_list(L"Printer List");
        // Nobody can check it in any more; a settings dialog may still share it.
        printer_ = nullptr;
        return;
    }
    const int32_t id = printer_->get_id();
    try {
        list->return_checkout(id, printer_);
    } catch (const osl_exception& e) {
        log_error_line(e.what());
    }
    printer_ = nullptr;
}
