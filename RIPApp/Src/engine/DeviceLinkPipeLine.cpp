/*
 * Runs a job's colour chain through a single calculator stage and turns a start that throws into a
 * failed job with a message. The start copies the chain and intent out of the job, gives them to
 * the stage and hands over to the base pipeline's start. The three start_failed overrides share
 * report_start_failure with it, so a failure gets the same treatment wherever it is caught.
 */
#include "engine/DeviceLinkPipeLine.h"

#include "core/CoreLog.h"
#include "core/CoreObjects.h"
#include "engine/DeviceLinkCalculator.h"
#include "foundation/HvObject.h"
#include "foundation/StringConversion.h"
#include "jobs/Job.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

bool DeviceLinkPipeLine::start(JobCheckout& job, InterfacePtr<IMessageDest> scheduler) {
    MessageLock lock(*this);
    StartHold hold(*this, job);
    try {
        Job& linked = *this->job();
        // The job settings hold no flag that keeps a job after its link:
        // every job goes on to its RIP.
        set_next_state(job_state::waiting_to_rip);
        std::vector<std::wstring> chain;
        int32_t intent = 0;
        std::wstring tweak_path; // the colour tweak is the RIP's business
        linked.get_colour_chain(chain, intent, tweak_path);
        // Read before add_stage, so it is the index the calculator is about to get;
        // rip_end_index_, read afterwards as the count minus one, names the same stage.
        source_index_ = get_stage_count();
        InterfacePtr<DeviceLinkCalculator> calculator(new HvObject<DeviceLinkCalculator>(), false);
        // From here the stage frees the slot however the start goes.
        calculator->hold_device_link_slot(linked.id);
        calculator->set_profiles(std::move(chain), intent);
        add_stage(InterfacePtr<IPoG>(calculator.get()));
        rip_end_index_ = get_stage_count() - 1;
        if (StdPipeLine::start(std::move(scheduler), input_capacity, get_pipeline_queue_capacity(),
                               {}, false)) {
            hold.started();
            return true;
        }
    } catch (const osl_exception& e) {
        report_start_failure(e.what());
    } catch (const std::exception& e) {
        report_start_failure(widen(e.what()));
    } catch (...) {
        report_start_failure(L"unhandled exception 3");
    }
    return false;
}

// Start still holds the message lock when its catch blocks call this, so the lock is taken twice
// on one thread. Without a job there is nothing to mark and nothing is logged.
void DeviceLinkPipeLine::report_start_failure(const std::wstring& text) {
    MessageLock lock(*this);
    Job* owned = job();
    if (owned == nullptr)
        return;
    log_error_line(L"Error starting device link calculation : job " + std::to_wstring(owned->id) +
                   L" : " + text);
    // Message and state are both set before update_job, so one update carries them together.
    owned->message = text;
    owned->set_state(job_state::failed);
    update_job(false);
}

void DeviceLinkPipeLine::start_failed_osl(const osl_exception& e) {
    report_start_failure(e.what());
}

void DeviceLinkPipeLine::start_failed_std(const std::exception& e) {
    report_start_failure(widen(e.what()));
}

void DeviceLinkPipeLine::start_failed_other() {
    report_start_failure(L"unhandled exception 3");
}

bool DeviceLinkPipeLine::handle_stage_done(DoneMessage& message, int32_t index) {
    // Raised before the base class handles the message, so that its handling already finds the
    // flag set.
    job_end_seen_ = true;
    return StdRIPPipeLine::handle_stage_done(message, index);
}
