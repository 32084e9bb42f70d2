// Taking the core down in the order that keeps the user interface and the
// plug-ins out of harm's way: listeners go before lists are saved and emptied,
// input methods close before the Scheduler stops, plug-in objects are
// released before the libraries holding their code are unloaded.
//
// A Scheduler whose thread does not end within its time-out, or a pipeline or
// stage thread that does not end after it, may still use the lists, the logs,
// the types and the interpreter: then the lists are saved but nothing the
// thread can reach is freed. Threads that end later than the Scheduler (a
// stage still handling its stop) are joined before anything is freed; they
// reach the input list and the system log only through their links, which
// are cleared, waiting for calls still running, before either is deleted.
#include "core/CoreStartUp.h"

#include "core/CoreObjects_private.h"
#include "core/CorePlugins_private.h"
#include "core/DisplayMessage.h"
#include "core/HalvionPrefs.h"
#include "foundation/SystemLog.h"
#include "foundation/Thread.h"
#include "foundation/osl_exception.h"
#include "platform/Unicode.h"

#include <atomic>
#include <chrono>
#include <exception>

namespace {

// Shut-down goes on past a step that fails; the failure becomes an error line.
template <class Step>
void guarded(Step step) {
    try {
        step();
    } catch (const osl_exception& e) {
        log_error_line(L"Shutdown: " + e.what());
    } catch (const std::exception& e) {
        log_error_line(L"Shutdown: " + platform::from_utf8(e.what()));
    }
}

// Saves a list after taking its listeners away; empties and deletes it too
// unless something may still use it.
template <class List>
void take_down(std::atomic<List*>& slot, bool free, bool reset_printers = false) {
    List* list = slot;
    if (list == nullptr)
        return;
    guarded([&] {
        if constexpr (std::is_same_v<List, ICorePrinterList>) {
            if (reset_printers)
                list->reset_printers();
            list->mark_seen();
        }
        list->remove_listeners();
        list->save();
        if (free)
            list->clear();
    });
}

template <class List>
void destroy(std::atomic<List*>& slot) {
    delete slot.exchange(nullptr);
}

// Answers whether the Scheduler's thread has ended (or never ran).
bool stop_scheduler(CoreState& state) {
    bool stopped = true;
    if (state.scheduler_thread.started) {
        ICoreScheduler* scheduler = state.scheduler;
        guarded([&] { stopped = scheduler->stop(); });
        if (!stopped)
            log_error_line(
                L"The Scheduler did not stop within 60000 ms; the job, printer and input "
                L"lists, the logs and the plug-ins stay in memory.");
        state.scheduler_thread = {};
    }
    if (ICoreScheduler* scheduler = state.scheduler.exchange(nullptr))
        scheduler->Release();
    return stopped;
}

std::atomic<bool> threads_left_running{false};

constexpr std::chrono::milliseconds::rep default_thread_end_limit_ms = 60000;
std::atomic<std::chrono::milliseconds::rep> thread_end_limit_ms{default_thread_end_limit_ms};

} // namespace

bool core_left_threads_running() {
    return threads_left_running;
}

void set_thread_end_limit(std::chrono::milliseconds limit) {
    thread_end_limit_ms = limit.count() > 0 ? limit.count() : default_thread_end_limit_ms;
}

void core_shut_down() {
    CoreState& state = core_state();
    CoreParts& parts = core_parts();

    // Plug-in threads waiting for a message box would hold up the input
    // methods' and the Scheduler's stop: they get their default answers now.
    forget_user_interface();

    if (the_prefs != nullptr)
        guarded([&] {
            the_prefs->set_ripping_flag(state.ripping_switch);
            the_prefs->commit();
        });

    if (SystemLog* log = state.system_log) {
        log->remove_listeners();
        log->add(L"Shutting down", false);
    }

    // A download holds the interpreter and may keep jobs waiting for it.
    if (parts.end_ps_downloads)
        guarded([&] { parts.end_ps_downloads(); });

    if (ICoreInputList* inputs = state.input_list)
        guarded([&] { inputs->release_all(); });

    bool free = stop_scheduler(state);
    threads_left_running = !free;

    if (free) {
        if (IHvPostScriptRIP* interpreter = state.interpreter.exchange(nullptr))
            guarded([&] { shut_down_interpreter(interpreter); });
        guarded([&] { parts.destroy_ps_environment(); });
    }

    take_down(state.printer_list, free, free);
    take_down(state.input_list, free);
    if (ICoreJobLog* job_log = state.job_log)
        guarded([&] {
            job_log->save();
            if (free)
                job_log->clear_jobs();
        });
    take_down(state.job_list, free);

    // The pipelines and their stages end after the Scheduler, each on its
    // own thread: nothing they reach is freed or unloaded until all are
    // joined.
    if (free && !Thread::join_all(std::chrono::milliseconds(thread_end_limit_ms.load()))) {
        log_error_line(
            L"A pipeline's thread did not end within " +
            std::to_wstring(thread_end_limit_ms.load()) +
            L" ms; the job, printer and input lists, the logs and the plug-ins stay in memory.");
        free = false;
        threads_left_running = true;
    }

    if (!free) {
        log_info_line(L"Shutdown complete");
        return;
    }

    set_printer_list_access(nullptr);
    destroy(state.printer_list);
    state.input_list_link.set(nullptr);
    destroy(state.input_list);
    destroy(state.job_list);
    destroy(state.job_log);

    guarded([&] { parts.unload_printer_types(); });
    guarded([&] { parts.unload_input_method_types(); });
    guarded([&] { parts.unload_file_to_ps_types(); });
    guarded([] { unload_plugin_libraries(); });
    state.postscript_type = nullptr;
    state.hvf_type = nullptr;

    if (SystemLog* log = state.system_log.exchange(nullptr)) {
        log->add(L"Shutdown complete", false);
        set_system_log(nullptr);
        delete log;
    }
}
