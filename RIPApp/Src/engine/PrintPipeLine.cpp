#include "engine/PrintPipeLine.h"

#include "core/CoreObjects.h"
#include "core/UnsupportedRipType.h"
#include "engine/PrintArchive.h"
#include "engine/SelectPrinter.h"
#include "foundation/HvObject.h"
#include "foundation/osl_exception.h"
#include "jobs/CJobArchiveWriter.h"
#include "jobs/HvJobInfo.h"
#include "jobs/Job.h"
#include "jobs/JobClock.h"
#include "printers/HVFToPrinter.h"
#include "printers/Printer.h"

#include <chrono>
#include <thread>
#include <utility>

namespace {

// How long a stopped page output gets before the stages are stopped.
constexpr auto page_output_stop_pause = std::chrono::milliseconds(2000);

constexpr const wchar_t* no_page_output_text = L"The printer's plug-in takes no pages.";

bool is_unsupported_type(const Job& job) {
    return job.rip_type_name == UnsupportedRipType::type_name;
}

// The pages to print: an unsupported-type job's spool file goes to the
// printer as it is; every other job prints its HVF pages.
std::vector<std::wstring> page_files(const Job& job) {
    if (is_unsupported_type(job))
        return {job.spool_path};
    std::vector<std::wstring> files;
    job.get_file_names(files);
    return files;
}

} // namespace

void PrintPipeLine::attach_archive_writer(const std::vector<std::wstring>& files) {
    Job& job = *this->job();
    // An unsupported-type job's spool file is its original document.
    const bool unsupported = is_unsupported_type(job);
    const bool original = unsupported || job.settings.archive_input;
    const bool intermediate = !unsupported && job.settings.archive_ripped;
    InterfacePtr<HvObject<CJobArchiveWriter>> writer(new HvObject<CJobArchiveWriter>(), false);
    InterfacePtr<IHvJobInfo> info = HvJobInfo::create(job);
    writer->set_archive(info.get(), open_print_archive(job, original, intermediate), files);
    rip_end_index_ = add_stage(InterfacePtr<IPoG>(static_cast<IPoG*>(writer.get())));
}

bool PrintPipeLine::build_and_start(Printer& printer, int32_t media_position,
                                    InterfacePtr<IMessageDest> scheduler) {
    Job& job = *this->job();
    job.message.clear();
    job.message_flag = false;
    set_next_state(job_state::done);
    const std::vector<std::wstring> files = page_files(job);
    if (job.settings.create_archive)
        attach_archive_writer(files);
    const bool archive_in_front = rip_end_index_ >= 0;

    InterfacePtr<IHvJobInfo> info = HvJobInfo::create(job);
    InterfacePtr<IHvPageOrder> order = printer.get_page_order();
    InterfacePtr<IHvPageOutput> output = printer.get_page_output();
    // The printer stage has nothing to print through without it.
    if (!output)
        throw osl_runtime_error(no_page_output_text);
    print_index_ = get_stage_count();
    const std::wstring output_name = print_output_name(job, media_position);
    InterfacePtr<HvObject<HVFToPrinter>> pages(new HvObject<HVFToPrinter>(), false);
    if (archive_in_front)
        pages->set_printer(info.get(), order.get(), output.get(), output_name);
    else
        pages->set_job(info.get(), files, order.get(), output.get(), output_name);
    add_stage(InterfacePtr<IPoG>(static_cast<IPoG*>(pages.get())));

    // The printer's item is published before the stages run: nothing that
    // can fail comes after the start.
    publish_printer(printer);
    job.set_state(job_state::printing);
    error_prefix_ = L"Error starting print processing : job ";
    if (!start(std::move(scheduler), input_capacity, get_pipeline_queue_capacity(), {}, false))
        return false;
    printer_ = &printer;
    back_end_started_ = true;
    return true;
}

bool PrintPipeLine::start_print_processing(JobCheckout& job, Printer* printer,
                                           int32_t media_position,
                                           InterfacePtr<IMessageDest> scheduler) {
    MessageLock lock(*this);
    StartHold hold(*this, job);
    if (printer == nullptr)
        return false;
    const auto failed = [&](auto report) {
        error_prefix_ = L"Error starting print processing : job ";
        if (Job* held = this->job())
            held->set_state(job_state::error);
        report();
    };
    try {
        if (build_and_start(*printer, media_position, std::move(scheduler))) {
            hold.started();
            return true;
        }
        // The start reported its failure.
        if (Job* held = this->job())
            held->set_state(job_state::error);
    } catch (const osl_exception& e) {
        failed([&] { start_failed_osl(e); });
    } catch (const std::exception& e) {
        failed([&] { start_failed_std(e); });
    } catch (...) {
        failed([this] { start_failed_other(); });
    }
    // The printer and, with the hold, the job are the Scheduler's again.
    printer_ = nullptr;
    return false;
}

void PrintPipeLine::halt(bool hold) {
    // A second halt changes nothing, so it does not stop the printer again.
    if (is_stopping())
        return;
    InterfacePtr<IHvPageOutput> output;
    {
        // The printer goes back on the pipeline's thread; the pause is
        // taken without the lock.
        MessageLock lock(*this);
        if (printer_ != nullptr)
            output = printer_->get_page_output();
    }
    if (output) {
        int32_t status = 0;
        output->Stop(&status);
        std::this_thread::sleep_for(page_output_stop_pause);
    }
    StdRIPPipeLine::halt(hold);
}
