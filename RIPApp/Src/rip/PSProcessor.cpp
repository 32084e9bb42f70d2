/*
 * Runs one PostScript job through the interpreter as a stage of the pipeline. init takes the
 * interpreter and the job; process builds the job's objects through the host, waits for the begin
 * message and for the interpreter, and run_job then starts, feeds and ends the job. The scanner
 * pulls input through get_data and hands it to on_line, on_comment and on_bytes, which keep its
 * order on the way to the interpreter. Page, progress and error callbacks arrive meanwhile, and
 * release_job_objects drops the job's objects at the end or on failure.
 */
#include "rip/PSProcessor.h"

#include "core/CoreLog.h"
#include "core/HalvionPrefs.h"
#include "core/SchedulerLink.h"
#include "core/contract/IHvPSColor.h"
#include "core/contract/IHvPSPageDevice.h"
#include "core/contract/PSFatalError.h"
#include "foundation/JobMessages.h"
#include "foundation/LocaleGuard.h"
#include "foundation/NewPageMessage.h"
#include "foundation/PostScriptString.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/StageMessages.h"
#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"
#include "foundation/Thread.h"
#include "foundation/osl_exception.h"
#include "rip/PSInterpreterLock.h"
#include "rip/PSPageDevice.h"
#include "rip/PostScriptPageDeviceMessage.h"
#include "rip/marks/ControlScalePageSetup.h"
#include "rip/marks/ProofMarkPageSetup.h"
#include "rip/marks/ProxyPSPageSetup.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include <atomic>
#include <clocale>

namespace {

// The interpreter's error, with its text.
constexpr uint32_t interpreter_error_text = 644;
// Plates named after the first page began.
constexpr uint32_t late_plates_text = 577;

// Counts the processors that exist, whether or not they run a job.
std::atomic<int32_t> processors_present{0};
// Borrowed, not owned: the host must outlive its use by the jobs that load it here.
std::atomic<PSJobHost*> job_host{nullptr};

// Steps of a job, for the failure handling.
enum Step : int32_t { starting = 0, started = 1, echoing = 2, scanning = 3, ending = 4 };

} // namespace

void set_ps_job_host(PSJobHost* host) {
    job_host.store(host);
}
PSJobHost* get_ps_job_host() {
    return job_host.load();
}

bool is_ps_processor_present() {
    return processors_present.load() > 0;
}

PSProcessor::PSProcessor() : scanner_(*this) {
    ++processors_present;
}

// Releasing again after process has done so does no harm: the pointers are empty and attached_ is
// false.
PSProcessor::~PSProcessor() {
    release_job_objects();
    --processors_present;
}

void* PSProcessor::find_interface(const char* const& name) {
    // The pointers below are cast to their interface before they become void*, because the base
    // classes lie at different addresses.
    if (void* stage = StdPoG::find_interface(name))
        return stage;
    if (names_interface(name, IHvBandProgress::interface_name))
        return static_cast<IHvBandProgress*>(this);
    if (names_interface(name, IHvFrameProgress::interface_name))
        return static_cast<IHvFrameProgress*>(this);
    return nullptr;
}

// Must run before process, which throws when either pointer is null. The resets keep an earlier
// job's comments, end message, error and stop flag out of this one.
void PSProcessor::init(IHvPostScriptRIP* interpreter, IHvJobInfo* job) {
    interpreter_ = InterfacePtr<IHvPostScriptRIP>(interpreter);
    job_id_ = job != nullptr ? job->GetJobId() : 0;
    job_ = InterfacePtr<IHvJobInfo>(job);
    comments_.reset();
    job_end_.reset();
    error_text_.clear();
    scanner_.stop = false;
}

// Job 12 with path a.ps gives "(%%[ 12 a.ps ]%%\r\n) print flush "; fmt leaves percent signs
// alone, and \r\n goes out as PostScript escapes. The path is escaped because a stray parenthesis
// could end the string early. The last space keeps flush apart from the text that follows.
std::string PSProcessor::job_echo(int32_t job_id, const std::string& path) {
    return fmt::format("(%%[ {} {} ]%%\\r\\n) print flush ", job_id,
                       escape_postscript_string(path));
}

// The first match wins: a RIP-only job gives 3 even when it names an input slot. An empty slot
// name counts as none and, without best media, gives 2.
int32_t PSProcessor::job_mode(IHvJobInfo& job, bool use_best_media) {
    if (job.GetHoldForPreview() || job.GetRIPOnly())
        return 3;
    const wchar_t* slot = job.GetInputSlot();
    if ((slot != nullptr && *slot != L'\0') || use_best_media)
        return 1;
    return 2;
}

// The pipeline starts a stage with its reports first and the next stage's
// queue last: reports go to the first, pages to the second.
void PSProcessor::report(Message* message) {
    send(message);
}

void PSProcessor::process() {
    PSJobHost* host = get_ps_job_host();
    if (host == nullptr || !interpreter_ || !job_)
        throw osl_logic_error(L"PostScript RIP error: no PostScript environment");

    // The job's host objects.
    proxy_setup_ =
        InterfacePtr<HvObject<ProxyPSPageSetup>>(new HvObject<ProxyPSPageSetup>(), false);
    control_scale_setup_ =
        InterfacePtr<HvObject<ControlScalePageSetup>>(new HvObject<ControlScalePageSetup>(), false);
    proof_mark_setup_ =
        InterfacePtr<HvObject<ProofMarkPageSetup>>(new HvObject<ProofMarkPageSetup>(), false);
    control_scale_setup_->set_report_destination(destination_.get());
    control_scale_setup_->set_job_id(job_id_);
    InterfacePtr<IHvPSPageDevice> page_device =
        host->make_page_device(*interpreter_.get(), *job_.get(), control_scale_setup_.get());
    // The page device has to exist first, since its anti-aliasing level takes part in the choice.
    // The choice also fixes which progress interface the output receives; the inner cast says
    // which base's IHvUnknown is meant.
    const bool frame = host->whole_page_fits() && page_device->GetAntiAliasingLevel() == 0;
    PSJobHost::Output output =
        host->make_output(frame, *page_device.get(), get_id(), aux_destination_, destination_,
                          frame ? static_cast<IHvUnknown&>(static_cast<IHvFrameProgress&>(*this))
                                : static_cast<IHvUnknown&>(static_cast<IHvBandProgress&>(*this)));
    output_queue_ = output.queue;
    colour_ = host->make_colour(*job_.get(), *page_device.get());
    // StartJob takes one page setup, so it reaches both setups through the proxy.
    proxy_setup_->add(control_scale_setup_.get());
    proxy_setup_->add(proof_mark_setup_.get());
    control_scale_setup_->Clear();
    proof_mark_setup_->Clear();
    std::vector<ISeparationsQueue*> queues;
    if (output_queue_)
        queues.push_back(output_queue_.get());
    queues.push_back(control_scale_setup_.get());
    queues.push_back(proof_mark_setup_.get());
    // These are plain pointers to objects that output_queue_ and the two setups hold, so
    // release_job_objects must empty the list when it drops them.
    comments_.set_queues(std::move(queues));
    comments_.set_late_plate_warning(
        [this] { report(new AddJobWarningMessage(get_text(late_plates_text), job_id_, -1)); });

    // The job begins: what comes before its JobBeginMessage is handled on the
    // way. A stop before it ends the job here; the host and the output hold
    // this processor, so they are let go of before leaving.
    try {
        handle_message(next_of<JobBeginMessage>().release());
    } catch (...) {
        page_device = {};
        output = {};
        release_job_objects();
        throw;
    }

    // The interpreter is this job's until process returns; a CID-font
    // download that is under way ends first, unless the job is stopped.
    PSInterpreterLock::JobHold interpreter_hold(ps_interpreter_lock(), stopping_);
    if (!interpreter_hold.held()) {
        page_device = {};
        output = {};
        release_job_objects();
        throw Thread::ExitThread();
    }
    // Only the job that holds the interpreter hears its errors: a job still
    // waiting for it would take the running job's errors as its own.
    host->attach_job(this, job_id_);
    attached_ = true;
    // Keeps the optional flag true while the job has the interpreter. Being declared after
    // interpreter_hold, it is cleared before the interpreter is let go, also when an exception
    // leaves.
    struct HeldFlag {
        std::atomic<bool>* flag;
        explicit HeldFlag(std::atomic<bool>* given) : flag(given) {
            if (flag != nullptr)
                *flag = true;
        }
        ~HeldFlag() {
            if (flag != nullptr)
                *flag = false;
        }
    } held(held_flag_.get());
    // run_job updates this through a reference, so the handlers below know how far the job came.
    int32_t step = starting;
    try {
        run_job(step, page_device, output);
    } catch (const PSFatalError&) {
        // Unlike abandon_job, this path makes no further call to the interpreter.
        page_device = {};
        output = {};
        job_ = {};
        release_job_objects();
        send_fatal_message();
        throw osl_runtime_error(fmt::format(L"Fatal PostScript error - {}", step));
    } catch (const osl_exception&) {
        abandon_job(step, page_device, output);
        throw;
    } catch (const Thread::ExitThread&) {
        release_job_objects();
        throw;
    } catch (...) {
        abandon_job(step, page_device, output);
        log_error_line(fmt::format(L"PSProcessor::process() unhandled exception - {}", step));
        if (step == ending)
            send_fatal_message();
        throw;
    }
}

void PSProcessor::run_job(int32_t& step, InterfacePtr<IHvPSPageDevice>& page_device,
                          PSJobHost::Output& output) {
    // The last place is zeroed by hand, so at most 255 characters of the path are used.
    wchar_t path[256] = {};
    job_->GetDocumentPath(path, 256);
    path[255] = L'\0';
    // The echo and the mode are worked out now because job_ is dropped as soon as the job has
    // started.
    const std::string echo = job_echo(job_id_, narrow(path));
    const int32_t mode =
        job_mode(*job_.get(), the_prefs != nullptr && the_prefs->get_use_best_media());

    step = starting;
    if (!interpreter_->StartJob(page_device.get(), mode, output.output.get(), proxy_setup_.get(),
                                colour_.get(), nullptr))
        throw osl_logic_error(L"PostScript RIP error: StartJob error");
    step = started;
    // The first two are process's own variables, passed by reference, so clearing them ends its
    // hold on the page device and the output while the job runs.
    page_device = {};
    output = {};
    job_ = {};

    step = echoing;
    if (!interpreter_->Execute(echo.c_str(), static_cast<int32_t>(echo.size())))
        throw osl_logic_error(L"PostScript RIP error: Execute error");

    step = scanning;
    {
        // The interpreter reads numbers in the C locale, on this thread only.
        LocaleGuard c_locale(LC_ALL, "C");
        scanner_.scan();
        // The scan can end with lines still collected; they have to run before EndJob, and in the
        // C locale like the rest.
        execute_pending();
        step = ending;
    }
    if (!interpreter_->EndJob())
        throw osl_logic_error(L"PostScript RIP error: EndJob error");
    release_job_objects();
    // OnError only records its text, so an interpreter error surfaces here, after EndJob. The
    // exception reaches process at step ending, where abandon_job does not call EndJob again.
    if (!error_text_.empty())
        throw osl_runtime_error(widen(error_text_));
    // Sends on the end message that handle_message kept, or a new one if the input ended without
    // it.
    JobEndMessage* end = job_end_ ? job_end_.release() : new JobEndMessage(get_id(), true);
    end->set_sender_id(get_id());
    forward(end);
}

void PSProcessor::abandon_job(int32_t step, InterfacePtr<IHvPSPageDevice>& page_device,
                              PSJobHost::Output& output) {
    page_device = {};
    output = {};
    job_ = {};
    // At starting there is no started job to end, and at ending EndJob has already had its call.
    if (step >= started && step <= scanning) {
        interpreter_->Interrupt();
        interpreter_->EndJob();
    }
    release_job_objects();
}

void PSProcessor::release_job_objects() {
    // Lines still collected are dropped without running; after a completed scan there are none.
    pending_.clear();
    // A job that never attached must leave the host's link alone, since it may belong to the job
    // now running.
    if (attached_) {
        if (PSJobHost* host = get_ps_job_host())
            host->attach_job(nullptr, 0);
        attached_ = false;
    }
    control_scale_setup_ = {};
    proof_mark_setup_ = {};
    if (proxy_setup_)
        proxy_setup_->clear();
    proxy_setup_ = {};
    colour_ = {};
    output_queue_ = {};
    comments_.set_queues({});
}

void PSProcessor::send_fatal_message() {
    if (!post_to_scheduler(new PSFatalMessage()))
        log_missing_list(L"Scheduler");
}

void PSProcessor::on_stop() {
    // The flag is set before the wake, so a process waiting for the interpreter finds it set and
    // gives up.
    stopping_ = true;
    ps_interpreter_lock().wake();
}

void PSProcessor::handle_message(Message* message) {
    if (auto* end = dynamic_cast<JobEndMessage*>(message)) {
        // Takes over the message for run_job to send on. The exception then unwinds the read in
        // get_data, which turns it into the end of input.
        job_end_.reset(end);
        scanner_.stop = true;
        throw Thread::ExitThread();
    }
    if (dynamic_cast<StopMessage*>(message) != nullptr && interpreter_)
        interpreter_->Interrupt();
    StdPoG::handle_message(message);
}

bool PSProcessor::get_data(Block& block, int32_t& size) {
    try {
        block = read_raw_data(source_.get(), size);
        return true;
    } catch (const Thread::ExitThread&) {
        // The job's end, or a stop: the input ends here.
        scanner_.stop = true;
        return false;
    }
}

namespace {

// Lines are given to the interpreter in pieces of about this size.
constexpr size_t execute_piece_bytes = 64 * 1024;

} // namespace

void PSProcessor::execute_pending() {
    if (pending_.empty())
        return;
    // The text is moved out before the call, so a throwing Execute cannot leave it behind to run a
    // second time.
    std::string piece;
    piece.swap(pending_);
    interpreter_->Execute(piece.data(), static_cast<int32_t>(piece.size()));
}

void PSProcessor::on_line(const char* line, int32_t length) {
    // Lines of a skipped feature are not run but still count in status_. The others go out once
    // 65,536 bytes are reached: 65,500 held and a line of 80 make one piece of 65,580.
    if (!comments_.is_skipping_feature()) {
        pending_.append(line, static_cast<size_t>(length));
        if (pending_.size() >= execute_piece_bytes)
            execute_pending();
    }
    status_ += length;
}

void PSProcessor::on_dsc_comment(const std::string& keyword, const std::string& value) {
    on_comment(keyword, value);
}

void PSProcessor::on_comment(const std::string& keyword, const std::string& value) {
    // What came before the comment runs first, so that the comment takes effect at its own place
    // in the input.
    execute_pending();
    comments_.on_comment(keyword, value);
}

void PSProcessor::on_bytes(const uint8_t* bytes, int32_t length) {
    // The bytes go out directly and must not overtake the lines collected before them.
    execute_pending();
    interpreter_->Execute(reinterpret_cast<const char*>(bytes), length);
    status_ += length;
}

InterfacePtr<IHvPSPageDevice> PSProcessor::reported_page_device(IHvPSPageDevice* page_device) {
    InterfacePtr<IHvPSPageDevice> reported(page_device);
    // A job that came as a file had no spool pass to read its plate comments,
    // so its page device may not know it is separated; the plates its
    // comments queued before its first page say so. Without this its plates
    // would reach the press as pages of their own, which it refuses.
    if (page_device == nullptr || page_device->IsPreSeparated() || !output_queue_ ||
        !output_queue_->HasSeparations())
        return reported;
    // The given device stays untouched: the flag is changed in a copy, which the returned pointer
    // keeps alive.
    InterfacePtr<HvObject<PSPageDevice>> separated(new HvObject<PSPageDevice>(), false);
    separated->copy_from(reported);
    separated->values().pre_separated = true;
    return InterfacePtr<IHvPSPageDevice>(separated.get());
}

void PSProcessor::report_page_device(IHvPSPageDevice* page_device, bool frame_output,
                                     bool frame_buffer_wanted) {
    report(
        new PostScriptPageDeviceMessage(get_id(), page_device, frame_output, frame_buffer_wanted));
}

void PSProcessor::band_page_device(IHvPSPageDevice* page_device) {
    // The temporary pointer lives until this call returns, so a copy made for the report lasts
    // while the message is built.
    report_page_device(reported_page_device(page_device).get(), false, true);
}

void PSProcessor::frame_page_device(IHvPSPageDevice* page_device) {
    const InterfacePtr<IHvPSPageDevice> reported = reported_page_device(page_device);
    // Needs a device that is pre-separated or has value20 set, and recombining switched on; a null
    // device gives false.
    const bool recombined = reported && (reported->IsPreSeparated() || reported->GetValue20()) &&
                            reported->GetRecombineSeparations();
    report_page_device(reported.get(), true, recombined);
}

// Shared by band and frame output. set_output_begun marks the point after which newly named plates
// are late.
void PSProcessor::begin_page(int32_t total) {
    ++pages_begun_;
    progress_total_ = total;
    comments_.set_output_begun();
    auto* notice = new NewPageMessage(0, 0);
    notice->set_sender_id(get_id());
    report(notice);
}

void PSProcessor::BeginPage(int32_t, int32_t band_total) {
    begin_page(band_total);
}
void PSProcessor::SetProgress(int32_t done) {
    progress_done_ = done;
}
// A frame page is a single step: the total is 1 here, and EndPage sets the done count to 1.
void PSProcessor::BeginPage(int32_t) {
    begin_page(1);
}
void PSProcessor::EndPage() {
    progress_done_ = 1;
}

// A later error replaces an earlier one, so the job fails with the last text. Nothing is thrown
// here; run_job checks the text once the job has ended.
void PSProcessor::OnError(const std::string& text) {
    error_text_ = format_text_a1(interpreter_error_text, text);
}
