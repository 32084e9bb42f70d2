// What the job pipeline does with each report of its stages: the control
// messages, the warnings and errors for its job, failures, and the ends of
// its stages and of the RIP.
#include "engine/StdRIPPipeLine.h"

#include "engine/DocumentFeatures.h"

#include "core/CoreLog.h"
#include "engine/RIPPipeLineMessages.h"
#include "foundation/JobMessages.h"
#include "foundation/JobReportMessages.h"
#include "foundation/MessageTable.h"
#include "foundation/NewPageMessage.h"
#include "foundation/PageMessages.h"
#include "foundation/PathNames.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/StageMessages.h"
#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"
#include "jobs/Job.h"
#include "jobs/JobClock.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <typeinfo>

namespace {

// A warning or error for a job this pipeline does not hold.
constexpr uint32_t unreached_note_text = 880;
// The document ended before its pages could be rendered.
constexpr uint32_t ended_before_rip_text = 896;

// The class of the stage object, as its code names it: "RawPostScriptWriter"
// for an HvObject<RawPostScriptWriter>.
std::wstring class_name_of(IPoG& stage) {
    // typeid on the reference gives the dynamic class of the object behind the interface, so the
    // name is the concrete stage's and not IPoG.
    const char* mangled = typeid(stage).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so the pointer frees it with std::free;
    // delete would be the wrong release.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    // When demangling fails the mangled name is used instead, so the caller still gets a name to
    // report.
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const std::string wrapper = "HvObject<";
    // rfind with position 0 tests the prefix only. For "HvObject<RawPostScriptWriter>", 29
    // characters long, the cut starts at 9 and takes 29 - 9 - 1 = 19 characters, which drops the
    // closing bracket too. A name without this exact prefix stays whole.
    if (name.rfind(wrapper, 0) == 0 && name.back() == '>')
        name = name.substr(wrapper.size(), name.size() - wrapper.size() - 1);
    return widen(name);
}

} // namespace

// Handles one report under the pipeline's message lock and returns true once the pipeline has
// ended. dispatch can say so for a stage's end; otherwise the test below may, on the held stages
// and the keep-open state. A job note alone doesn't end the pipeline by that second route.
bool StdRIPPipeLine::handle_done_message(Message& message) {
    MessageLock lock(*this);
    // Senders number the stages from 1, the chain from 0: sender 3 is stage 2, and sender 0
    // becomes -1.
    const int32_t index = static_cast<int32_t>(message.get_sender_id()) - 1;
    bool ended = dispatch(message, index);
    // A pipeline kept open after its last stage ended ends once nothing
    // keeps it any more.
    if (!ended && !any_stage_held() && !(keeps_open() && !has_pending_stages()) &&
        dynamic_cast<JobNoteMessage*>(&message) == nullptr)
        ended = true;
    return ended;
}

// Offers the message to three tables in turn: controls, stage reports, job news. The first table
// that handles it ends the search. The tables are static and so shared by all pipelines, which is
// why each handler gets its pipeline as an argument and must not capture one.
bool StdRIPPipeLine::dispatch(Message& message, int32_t index) {
    // Whoever sent them.
    static const MessageTable<StdRIPPipeLine, void> controls{
        [](StdRIPPipeLine& p, StopMessage&) { p.halt(false); },
        [](StdRIPPipeLine& p, const JobPrintedPageCountMessage& printed) {
            if (p.job_ != nullptr) {
                // The reported count replaces the stored one and is not added to it.
                p.job_->printed_count = printed.get_count();
                p.update_job(false);
            }
        },
    };
    // The reports of a stage of this pipeline; only a stage's end may end it.
    static const MessageTable<StdRIPPipeLine, bool, int32_t> stage_reports{
        [](StdRIPPipeLine& p, const AddJobWarningMessage& warning, int32_t) {
            p.take_job_note(warning, false);
            return false;
        },
        [](StdRIPPipeLine& p, const AddJobErrorMessage& error, int32_t) {
            p.take_job_note(error, true);
            return false;
        },
        [](StdRIPPipeLine& p, JobBeginMessage& begin, int32_t index) {
            p.update_job_settings(begin, index);
            return false;
        },
        [](StdRIPPipeLine& p, CancelManualFeedJobMessage&, int32_t) {
            p.cancel_manual_feed();
            return false;
        },
        [](StdRIPPipeLine& p, DoneMessage& done, int32_t index) {
            return p.handle_stage_done(done, index);
        },
        [](StdRIPPipeLine& p, ExceptionMessage& failure, int32_t index) {
            p.handle_exception_message(failure, index);
            return false;
        },
        [](StdRIPPipeLine&, UnknownMessageMessage& unknown, int32_t) {
            // take_message hands over the message wrapped in the report, so it has to be deleted
            // here.
            delete unknown.take_message();
            return false;
        },
        [](StdRIPPipeLine& p, CancelMessage&, int32_t) {
            // Down the whole chain, from its first stage.
            p.put_later(p.get_queue(0), new CancelMessage(0, true));
            return false;
        },
        [](StdRIPPipeLine& p, JobDataAvailableMessage&, int32_t) {
            p.put_later(p.get_report_destination(), new PipeLineNeedsRIP(p.get_id()));
            p.rip_requested_ = true;
            return false;
        },
        [](StdRIPPipeLine& p, JobEndMessage&, int32_t) {
            p.job_end_seen_ = true;
            return false;
        },
    };
    // News of the job, while the pipeline holds it. PageBeginMessage,
    // PageEndMessage and any other class change nothing.
    static const MessageTable<StdRIPPipeLine, void, int32_t> job_news{
        [](StdRIPPipeLine& p, const JobNameMessage& name, int32_t) {
            // The handlers of this table use job_ without a check; dispatch consults the table
            // only while a job is held.
            Job& job = *p.job_;
            job.set_spool_path(name.get_text());
            // Once the job is in printer_started its source path is kept, while the spool path
            // above still follows the message.
            if (job.get_state() != job_state::printer_started)
                job.set_source_path(get_file_name(name.get_text()), name.get_flag());
            p.update_job(false);
        },
        [](StdRIPPipeLine& p, JobIsSeparatedMessage&, int32_t) {
            // The job's separated flag is its converter flag: the interpreter
            // then reads its grey pages as plates and duplexing is not offered.
            p.job_->converter_flag = true;
        },
        [](StdRIPPipeLine& p, const JobPSFeatureMessage& feature, int32_t) {
            if (apply_document_feature(*p.job_, feature.get_keyword(), feature.get_option()))
                p.update_job(false);
        },
        [](StdRIPPipeLine& p, const JobUserMessage& user, int32_t) {
            if (p.job_->set_user_name(user.get_user()))
                p.update_job(false);
        },
        [](StdRIPPipeLine& p, const JobDataSizeMessage& size, int32_t) {
            Job& job = *p.job_;
            // The size can change without changing its displayed text. Comparing the text before
            // and after limits the updates to changes that can be seen.
            const std::wstring before = job.get_size_text();
            job.data_size = size.get_count();
            if (job.get_size_text() != before)
                p.update_job(false);
        },
        [](StdRIPPipeLine& p, const PageCountMessage& pages, int32_t) {
            Job& job = *p.job_;
            // The page count only grows here: with 10 stored, a report of 8 is ignored and one of
            // 12 is taken.
            if (pages.get_count() > job.page_count) {
                job.page_count = pages.get_count();
                p.update_job(false);
            }
        },
        [](StdRIPPipeLine& p, const NewPreviewPageMessage& preview, int32_t) {
            if (!p.is_stopping()) {
                p.job_->owned_files.push_back(preview.get_path());
                p.update_job(false);
            }
        },
        [](StdRIPPipeLine& p, NewHVFPageMessage& page_file, int32_t) {
            if (!p.is_stopping()) {
                p.job_->add_file(page_file.get_path(), page_file.take_data());
                p.update_job(false);
            }
        },
        [](StdRIPPipeLine& p, NewPageMessage&, int32_t index) { p.count_new_page(index); },
        [](StdRIPPipeLine& p, JobPendingMessage&, int32_t) {
            p.printing_seen_ = true;
            p.set_next_state(job_state::sent_to_printer);
        },
        [](StdRIPPipeLine& p, const JobPrintingMessage& printing_news, int32_t) {
            p.take_printing_news(printing_news.get_flag());
        },
    };
    // Controls come before the index check, so they work for a sender that is no stage of this
    // chain.
    if (controls.dispatch(*this, message))
        return false;
    // Only the upper bound is tested. A report from an index past the chain's end is dropped,
    // while -1 goes on to the tables below.
    if (index >= get_stage_count())
        return false;
    // An empty optional means that no handler matched. A handler's false is still a value, so it
    // returns here and the message doesn't reach the job news.
    if (const std::optional<bool> ended = stage_reports.dispatch(*this, message, index))
        return *ended;
    if (job_ != nullptr)
        job_news.dispatch(*this, message, index);
    return false;
}

// The two tests are independent, as one stage may be both the source and the one whose page asks
// for the printer.
void StdRIPPipeLine::count_new_page(int32_t index) {
    if (is_stopping())
        return;
    // Only the source's pages count as ripped; counting those of later stages would count the same
    // page again. If page_count is 3 and a fourth page comes, both counts become 4.
    if (index == source_index_) {
        ++job_->pages_ripped;
        if (job_->pages_ripped > job_->page_count)
            job_->page_count = job_->pages_ripped;
    }
    // The index is cleared after the request, so later pages of this stage don't ask for the
    // printer again.
    if (index == printer_request_index_) {
        put_later(get_report_destination(), new PipeLineNeedsPrinter(get_id()));
        awaiting_printer_ = true;
        printer_request_index_ = -1;
    }
}

// With the flag set, both the current state and the next one become printer_printing. Without it
// only the current state moves, for example from ripping_printing to ripping_printer_started, and
// states not listed stay as they are.
void StdRIPPipeLine::take_printing_news(bool printer_prints) {
    Job& job = *job_;
    if (printer_prints) {
        printing_seen_ = true;
        set_next_state(job_state::printer_printing);
        job.set_state(job_state::printer_printing);
    } else {
        // Each step of sending pages has its step of the printer printing.
        using namespace job_state;
        switch (job.get_state()) {
        case spooling_ripping_printing:
            job.set_state(spooling_ripping_printer_started);
            break;
        case ripping_printing:
            job.set_state(ripping_printer_started);
            break;
        case printing:
            job.set_state(printer_started);
            break;
        default:
            break;
        }
    }
    update_job(true);
}

// Warnings and errors take separate locks, so one kind doesn't wait for the other. A note whose
// job id is 0 or differs from the held job's goes to the error log, with its id, instead of the
// job record.
void StdRIPPipeLine::take_job_note(const JobNoteMessage& note, bool is_error) {
    CriticalSectionLock lock(is_error ? error_lock_ : warning_lock_);
    if (note.get_job_id() != 0 && job_ != nullptr && note.get_job_id() == job_->id) {
        // The job record has one text for the operator: an error replaces it.
        if (is_error)
            job_->message = note.get_text();
        else
            job_->add_note(note.get_text());
        return;
    }
    log_error_line(
        format_text2(unreached_note_text, std::to_wstring(note.get_job_id()), note.get_text()));
}

void StdRIPPipeLine::update_job_settings(JobBeginMessage& message, int32_t index) {
    if (job_ == nullptr)
        return;
    if (job_->get_state() != job_state::printer_started)
        job_->set_source_path(get_file_name(message.get_path()), false);
    update_job(false);
}

// Stops the last stage first, then works out the state the job falls back to, and halts the
// pipeline if that state leaves it nothing to go on with.
void StdRIPPipeLine::cancel_manual_feed() {
    const int32_t last = get_stage_count() - 1;
    if (InterfacePtr<IPoG> stage = get_stage(last)) {
        stage->on_stop();
        if (InterfacePtr<IMessageDest> input = get_queue(last))
            input->put_flush(new StopMessage());
    }
    // The stage is stopped even with no job held; only the state changes below need one.
    if (job_ == nullptr)
        return;
    const JobState done_state = job_->done_state();
    // Set before the current state is examined, because rip_finished later reads it through
    // next_state.
    set_next_state(done_state);
    using namespace job_state;
    const bool again = done_state == printable_again;
    const JobState state = job_->get_state();
    JobState next = state;
    // Printing is taken out of the state and the other work is kept. With printable_again,
    // ripping_printing becomes ripping; with any other done state it becomes that state at once. A
    // spooling job goes back to spooling_ripping or to spooling.
    switch (state) {
    case spooling_ripping_printing:
    case spooling_ripping_printer_started:
        next = again ? spooling_ripping : spooling;
        break;
    case ripping_printing:
    case ripping_printer_started:
        next = again ? ripping : done_state;
        break;
    case printing:
    case printer_started:
        next = done_state;
        break;
    case manual_feed_processing:
        next = manual_feed_cancelled;
        break;
    default:
        break;
    }
    // A state outside the switch ends here, with neither an update nor a halt.
    if (next == state)
        return;
    job_->set_state(next);
    update_job(false);
    if (next == job_state::held || next == job_state::spooling)
        halt(true);
}

// Failures that arrive while the pipeline is stopping are ignored. Otherwise report_error runs
// first, and its result tells halt how to stop.
void StdRIPPipeLine::handle_exception_message(ExceptionMessage& message, int32_t index) {
    if (is_stopping())
        return;
    // Stays in the report when the sender maps to no stage or the stage can't be fetched.
    std::wstring stage_name = L"<unknown>";
    if (index != no_stage)
        if (InterfacePtr<IPoG> stage = get_stage(index))
            stage_name = class_name_of(*stage.get());
    halt(report_error(message.get_sender_id(), stage_name, message.get_text()));
}

// stage_done does the bookkeeping first, and its result is what the caller gets. The index then
// selects the follow-up work; a stage that ends both the RIP and the printing runs only
// rip_finished.
bool StdRIPPipeLine::handle_stage_done(DoneMessage& message, int32_t index) {
    const bool all_done = stage_done(message, keeps_open());
    if (index == rip_end_index_)
        rip_finished();
    else if (index == print_index_)
        job_finished(index);
    // The frame stage may also be the one that ends the RIP: its end frees
    // the frame area all the same.
    if (index == frame_index_) {
        frame_index_ = -1;
        frame_area_.reset();
    }
    // Covers a chain that ended after the RIP part was set up but before the back end started, so
    // that the RIP is still closed off for the job.
    if (all_done && rip_start_index_ >= 0 && !back_end_started_) {
        // Replaced before the check below, so a job due to be held for preview also gets the note.
        if (next_state() == job_state::held_for_preview)
            set_next_state(job_state::done);
        const JobState leaving = next_state();
        if (job_ != nullptr &&
            (leaving == job_state::done || leaving == job_state::waiting_to_print))
            job_->add_note(get_text(ended_before_rip_text));
        rip_finished();
    }
    return all_done;
}

void StdRIPPipeLine::job_finished(int32_t) {
    if (job_ != nullptr)
        job_->print_ended = job_time_now();
    finish_printing();
}

// Stamps the end time, then picks the state. A next state from the first list is applied directly;
// any other leaves the result to the job's current state.
void StdRIPPipeLine::rip_finished() {
    if (job_ == nullptr)
        return;
    Job& job = *job_;
    job.rip_ended = job_time_now();
    const JobState chosen = next_state();
    switch (chosen) {
    case job_state::failed:
    case job_state::error:
    case job_state::manual_feed_cancelled:
    case job_state::deleted:
    case job_state::held:
    case job_state::waiting_to_rip:
        job.set_state(chosen);
        break;
    default:
        // The RIP part of each running state ends in its RIP'ed form.
        using namespace job_state;
        // Spooling and non-spooling forms share a result: ripping_wants_printer and
        // spooling_ripping_wants_printer both become ripped_wants_printer. Other states are left
        // alone.
        switch (job.get_state()) {
        case spooling_ripping_wants_printer:
        case ripping_wants_printer:
            job.set_state(ripped_wants_printer);
            break;
        case spooling_ripping_printing:
        case ripping_printing:
            job.set_state(printing);
            break;
        case spooling_ripping_printer_started:
        case ripping_printer_started:
            job.set_state(printer_started);
            break;
        default:
            break;
        }
        break;
    }
    update_job(true);
}
