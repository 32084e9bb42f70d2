// The PostScript pipeline: its start, the back end built from the page
// device the interpreter set up, its halt and its status.
#include "engine/PSPipeLine.h"

#include "engine/SelectPrinter.h"

#include "core/CoreLog.h"
#include "core/CoreObjects.h"
#include "core/RIPType.h"
#include "core/contract/IHvPSPageDevice.h"
#include "core/contract/IHvPostScriptRIP.h"
#include "engine/PSFrameArea.h"
#include "engine/PageDeviceSettings.h"
#include "engine/RIPPipeLineMessages.h"
#include "engine/SelectPrinter.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "jobs/HvJobInfo.h"
#include "jobs/Job.h"
#include "rip/PSProcessor.h"
#include "rip/PostScriptPageDeviceMessage.h"
#include "rip/raster/AntiAliasFilters.h"
#include "rip/raster/FrameBuffer.h"

#include <stdexcept>

namespace {

// The processor ended without feeding the interpreter any of the job.
constexpr uint32_t no_data_text = 468;

// Anti-alias levels of the job settings.
constexpr int32_t low_anti_aliasing = 2;
constexpr int32_t high_anti_aliasing = 3;

// The settings' rotation that keeps the page upright.
constexpr int32_t upright = 2;

bool can_take_back_end(JobState state) {
    using namespace job_state;
    return state == spooling_ripping || state == spooling_ripping_wants_printer ||
           state == ripping || state == ripping_wants_printer || state == ripped_wants_printer;
}

template <class Stage>
InterfacePtr<IPoG> new_stage() {
    return InterfacePtr<IPoG>(static_cast<IPoG*>(new HvObject<Stage>()), false);
}

} // namespace

void PSPipeLine::take_page_geometry() {
    Job& job = *this->job();
    const bool scales = input_type_->allows_scaling();
    const bool turns = input_type_->allows_rotation();
    if (!scales && !turns) {
        job.effective_scale = 1.0;
        job.rotated = 0;
        job.clipped = false;
        return;
    }
    JobSettings settings = job.settings;
    if (!scales)
        settings.scale = 1.0;
    if (!turns)
        settings.rotation = upright;
    PixelRect paper, imageable, image, full_image;
    double scale = 1.0;
    int32_t rotated = 0;
    bool clipped = false;
    // A page size not known yet leaves the job as it is.
    if (job.get_page_geometry(settings, paper, imageable, image, full_image, scale, rotated,
                              clipped, false)) {
        job.effective_scale = scale;
        job.rotated = rotated;
        job.clipped = clipped;
    }
}

InterfacePtr<IPoG> PSPipeLine::make_processor(InterfacePtr<IHvJobInfo> info) {
    auto* processor = new HvObject<PSProcessor>();
    InterfacePtr<IPoG> stage(static_cast<IPoG*>(processor), false);
    processor->init(get_postscript_rip(), info.get());
    processor->set_held_flag(processor_held_);
    return stage;
}

bool PSPipeLine::start_job(InterfacePtr<IMessageDest> output) {
    Job& job = *this->job();
    input_type_ = job.get_rip_type();
    if (input_type_ == nullptr)
        throw osl_logic_error(L"PSPipeLine::start_job: the job's input type is not installed.");
    InterfacePtr<IHvJobInfo> info = HvJobInfo::create(job);
    take_page_geometry();
    add_stage(input_type_->create_pipeline(info, job.rip_data));
    // The source stage counts the bytes it read: the read status of the job.
    status_index_ = source_index_ = rip_start_index_ = printer_request_index_ = get_stage_count();
    add_stage(make_processor(info));
    rip_end_index_ = source_index_;
    return start(std::move(output), input_capacity, get_pipeline_queue_capacity(), {}, true);
}

bool PSPipeLine::handle_done_message(Message& message) {
    if (auto* report = dynamic_cast<PostScriptPageDeviceMessage*>(&message)) {
        MessageLock lock(*this);
        const int32_t index = static_cast<int32_t>(message.get_sender_id()) - 1;
        if (index < get_stage_count())
            create_postscript_back_end(*report, index);
        return false;
    }
    return StdRIPPipeLine::handle_done_message(message);
}

void PSPipeLine::create_postscript_back_end(PostScriptPageDeviceMessage& message, int32_t) {
    if (is_stopping() || job() == nullptr)
        return;
    if (back_end_started_) {
        // The interpreter host reports the page device once a job; a second
        // back end would take the raster of the first.
        log_info_line(L"PostScript pipeline : job " + std::to_wstring(job()->id) +
                      L" : the page device was reported again; the report is ignored");
        return;
    }
    try {
        take_page_device(message);
    } catch (const osl_exception& e) {
        error_prefix_ = L"Error starting backend RIP processing : job ";
        extend_failed_osl(e);
    } catch (const std::exception& e) {
        error_prefix_ = L"Error starting backend RIP processing : job ";
        extend_failed_std(e);
    } catch (...) {
        error_prefix_ = L"Error starting backend RIP processing : job ";
        extend_failed_other();
    }
    update_job(false);
}

void PSPipeLine::take_page_device(PostScriptPageDeviceMessage& message) {
    IHvPSPageDevice* device = message.get_page_device();
    if (device == nullptr)
        throw osl_logic_error(
            L"PSPipeLine::create_postscript_back_end: the report carries no page device.");
    Job& job = *this->job();
    IPrinterTypeAccess* type = take_page_device_settings(job, *device);
    // The page size the document drew with is known now: where the page
    // landed, and the job's own record of it, follow from it.
    take_document_page_size(job, *device, type);
    take_page_geometry();
    StdRIPPipeLine::choose_input_slot(type);
    // The tray the document's own PostScript asks for, else the settings';
    // a page printed while the job is RIP'ed comes from it.
    take_page_device_tray(job, device->GetMediaPosition());
    if (!can_take_back_end(job.get_state()))
        throw std::logic_error("Invalid job state for create PostScript back end.");

    std::shared_ptr<FrameBuffer> buffer;
    if (message.wants_frame_buffer()) {
        buffer = take_ps_frame_area();
        if (buffer) {
            // The processor renders into it: the area is the job's until the
            // processor, or the chain stage that takes over its index, is done.
            frame_index_ = get_stage_count() - 1;
            frame_area_ = buffer;
        }
    }
    build_back_end(page_device_separations(*device), job.has_no_keep_flags(),
                   message.is_frame_output(), std::move(buffer));
    back_end_started_ = true;
}

void PSPipeLine::build_back_end(bool separations, bool complete, bool frame_output,
                                std::shared_ptr<FrameBuffer> buffer) {
    const int32_t first = get_stage_count();
    direct_ = frame_output || buffer != nullptr;
    try {
        add_back_end_stages(separations, frame_output, std::move(buffer));
    } catch (...) {
        remove_unstarted_stages(first);
        throw;
    }
    start_pending_stages(complete);
}

void PSPipeLine::add_back_end_stages(bool separations, bool frame_output,
                                     std::shared_ptr<FrameBuffer> buffer) {
    build_rip_chain(separations, frame_output, std::move(buffer));
    if (needs_raster_stage(direct_)) {
        // The processor's first page asks for the printer.
        add_hvf_writer(false);
        if (job()->settings.create_archive)
            add_job_archive_writer();
        return;
    }
    // The pages go to the printer as they are made.
    put_later(get_report_destination(), new PipeLineNeedsPrinter(get_id()));
    awaiting_printer_ = true;
    printer_request_index_ = -1;
}

void PSPipeLine::build_filters() {
    const Job* job = this->job();
    if (job == nullptr)
        return;
    if (job->settings.anti_aliasing == low_anti_aliasing)
        add_stage(new_stage<LowAntiAliasFilter>());
    else if (job->settings.anti_aliasing == high_anti_aliasing)
        add_stage(new_stage<HighAntiAliasFilter>());
}

void PSPipeLine::choose_input_slot(IPrinterTypeAccess*) {}

void PSPipeLine::release_stage(int32_t index) {
    if (index == source_index_ && index >= 0) {
        const InterfacePtr<IPoG> stage = get_stage(index);
        // A stopped job was cancelled or halted: that its interpreter saw no
        // data is no news. The note names the job, else it would never reach it.
        if (auto* processor = dynamic_cast<PSProcessor*>(stage.get());
            processor != nullptr && processor->get_status() == 0 && !is_stopping() &&
            job() != nullptr)
            post_control(new AddJobWarningMessage(get_text(no_data_text), job()->id, index));
        *processor_held_ = false;
    }
    StdRIPPipeLine::release_stage(index);
}

void PSPipeLine::halt(bool hold) {
    if (!is_stopping() && *processor_held_)
        if (IHvPostScriptRIP* interpreter = get_postscript_rip())
            interpreter->Interrupt();
    StdRIPPipeLine::halt(hold);
}

void PSPipeLine::get_postscript_status(SchedulerJobStatsEntry& entry) {
    entry.postscript = true;
    entry.postscript_page = 0;
    entry.postscript_progress = 0.0;
    const int32_t page_count = job() != nullptr ? job()->page_count : 0;
    if (source_index_ < 0) {
        if (rip_end_index_ < 0) {
            log_error_line(L"Internal non-fatal error: attempt to get PostScript status on "
                           L"non-RIP'ing pipeline");
            return;
        }
        // The processor has been released: it rendered the whole job.
        entry.postscript_page = page_count;
        entry.postscript_progress = 1.0;
        return;
    }
    const InterfacePtr<IPoG> stage = get_stage(source_index_);
    if (!stage) {
        entry.postscript_page = page_count;
        entry.postscript_progress = 1.0;
        return;
    }
    const int32_t pages = stage->get_pages_begun();
    entry.postscript_page = pages == -1 ? page_count : pages;
    const int32_t total = stage->get_progress_total();
    entry.postscript_progress =
        total != 0 ? static_cast<double>(stage->get_progress_done()) / total : 0.0;
    if (dynamic_cast<PSProcessor*>(stage.get()) != nullptr)
        entry.postscript_status = "Unknown";
}
