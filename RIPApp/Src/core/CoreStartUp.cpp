/*
 * Builds the core step by step, each step relying on the ones before: preferences, system log,
 * plug-ins, types, printer list, interpreter, job log, job and input lists, and last the
 * Scheduler. Each object is stored in the shared CoreState as soon as it exists, so that
 * core_shut_down can find it when a later step throws. The helpers turn the failure of a step into
 * an exception carrying a catalogue text. Once the lists are loaded, their largest ids go back
 * into the preferences.
 */
#include "core/CoreStartUp.h"

#include "core/CoreObjects_private.h"
#include "core/CorePlugins_private.h"
#include "core/HalvionPrefs.h"
#include "core/contract/IHvPostScriptRIP.h"
#include "foundation/FileUtilities.h"
#include "foundation/FolderPaths.h"
#include "foundation/ProgramPaths.h"
#include "foundation/SystemLog.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"

#include <cstring>
#include <exception>
#include <fmt/printf.h>
#include <fmt/xchar.h>

namespace {

// The interpreter's answer reaches its text output: product, revision, serial
// number, build time, version and language level.
constexpr const char identification_query[] =
    "product = (revision ) print revision = (serial number ) print serialnumber = "
    "/buildtime where { pop (build time ) print buildtime = } if (PostScript version ) print "
    "version = (language level ) print languagelevel = flush ";

[[noreturn]] void fail(uint32_t text_id) {
    throw osl_runtime_error(get_text(text_id));
}

HalvionPrefs& prefs() {
    if (the_prefs == nullptr)
        throw osl_logic_error(L"core_start_up: the preferences do not exist.");
    return *the_prefs;
}

// A failure to open the log, whether an osl_exception or a standard one, is replaced by text 192,
// so the original reason is not passed on.
void create_system_log(CoreState& state, HalvionPrefs& p) {
    try {
        state.system_log = new SystemLog(p.get_system_log_file());
    } catch (const osl_exception&) {
        fail(192);
    } catch (const std::exception&) {
        fail(192);
    }
}

void load_plugins(SystemLog& log, HalvionPrefs& p) {
    std::wstring language = p.get_language();
    if (language.empty())
        language = L"ENGLISH";
    std::vector<std::wstring> errors;
    if (!load_plugin_folder(language, errors))
        fail(193);
    // Single failures do not stop start-up as long as load_plugin_folder returned true; each
    // becomes a line of the log.
    for (const auto& error : errors)
        log.add(error, false);
}

// A spooler input method feeds PostScript, so it needs the input type of
// that name; other input methods do not.
void find_postscript_type(CoreState& state, CoreParts& parts) {
    const auto names = parts.get_input_method_type_names();
    // The type is looked up in any case and may stay null: that is an error only if some input
    // method answers non-zero for feature 4. One such method settles the question, hence the
    // break.
    state.postscript_type = parts.find_rip_type(L"PostScript");
    for (const auto& name : names) {
        if (parts.input_method_type_feature(name, 4) == 0)
            continue;
        if (state.postscript_type == nullptr)
            fail(194);
        break;
    }
}

void start_interpreter(CoreState& state, CoreParts& parts) {
    if (!parts.create_ps_environment())
        fail(195);
    IHvPostScriptRIP* interpreter = create_interpreter_object(); // throws 196, 197
    // The state takes over the reference from create_interpreter_object, and an interpreter stored
    // earlier is released. Storing it before the environment is attached leaves it to
    // core_shut_down if text 198 is thrown.
    release_interpreter(state.interpreter.exchange(interpreter));
    if (!parts.attach_ps_environment(InterfacePtr<IHvPostScriptRIP>(interpreter)))
        fail(198);
    run_interpreter_query(interpreter, identification_query,
                          static_cast<int32_t>(std::strlen(identification_query)));
}

template <class List>
List* connected(std::atomic<List*>& slot, std::unique_ptr<List> made, const std::wstring& path,
                IMessageDest* destination) {
    // Ownership passes from the unique_ptr to the slot before load runs, so a list whose load
    // throws stays reachable for shut-down, which deletes it through the slot.
    List* list = made.release();
    slot = list;
    list->load(path);
    list->add_listener(destination);
    return list;
}

void create_job_log(CoreState& state, CoreParts& parts, HalvionPrefs& p,
                    IMessageDest* destination) {
    const std::wstring path = p.get_job_log_file();
    ICoreJobLog* job_log = parts.make_job_log(path).release();
    state.job_log = job_log;
    // The last three characters are exchanged for "dat": "jobs.log" has 8, keeps the first 5 and
    // gives "jobs.dat". A path shorter than three characters gives just "dat"; without the test
    // the unsigned subtraction would wrap round.
    std::wstring data_path = path.substr(0, path.size() >= 3 ? path.size() - 3 : 0) + L"dat";
    job_log->load(data_path);
    job_log->add_message_dest(destination);
}

int32_t largest_id(ICoreList* list, const wchar_t* name) {
    if (list == nullptr) {
        log_missing_list(name);
        return 0;
    }
    return list->largest_id();
}

} // namespace

void core_start_up(InterfacePtr<IMessageDest> destination) {
    CoreState& state = core_state();
    CoreParts& parts = core_parts();
    HalvionPrefs& p = prefs();

    // Relative paths used from here on are resolved against the program folder, wherever the
    // program was started from.
    set_current_folder(get_program_folder());
    p.initialize(nullptr);
    state.pipeline_queue_capacity = p.get_queue_items();

    create_system_log(state, p);
    SystemLog& log = *state.system_log;
    set_system_log(&log);
    log.add_message_dest(destination.get());
    log.add(L"Starting up", false);

    load_plugins(log, p);
    parts.load_file_to_ps_types();
    parts.load_input_method_types();
    state.hvf_type = parts.create_builtin_input_types();
    find_postscript_type(state, parts);
    parts.load_printer_types(parts.printer_model);

    // Asked before either list is read: a list without a file saves an empty one.
    state.found_no_lists =
        !file_exists(p.get_printer_list_file()) && !file_exists(p.get_input_list_file());
    // These steps are written out instead of calling connected, because reset_printers has to come
    // between loading the list and adding the listener.
    ICorePrinterList* printers = parts.make_printer_list().release();
    state.printer_list = printers;
    printers->load(p.get_printer_list_file());
    printers->reset_printers();
    printers->add_listener(destination.get());
    set_printer_list_access(printers);

    start_interpreter(state, parts);

    create_job_log(state, parts, p, destination.get());
    connected(state.job_list, parts.make_job_list(), p.get_job_list_file(), destination.get());
    // The link is set only after the list is loaded and has its listener, so whoever reaches the
    // list through it never meets a half-read one.
    state.input_list_link.set(connected(state.input_list, parts.make_input_list(),
                                        p.get_input_list_file(), destination.get()));

    ICoreScheduler* scheduler = parts.make_scheduler();
    state.scheduler = scheduler;
    // The queue is created before the thread starts, so the thread finds it in place. The value
    // start returns is kept because shut-down stops the Scheduler only if its started flag is set.
    scheduler->create_queue(destination);
    state.scheduler_thread = scheduler->start();

    log.add(
        fmt::sprintf(L"Startup complete: queue size = %d.", state.pipeline_queue_capacity.load())
            .substr(0, 255),
        false);
    // core_shut_down writes this switch back to the preferences.
    state.ripping_switch = p.get_ripping_flag();

    // The keys are taken from the ids in the loaded lists: a job list whose largest id is 41 sets
    // the job key to 41, and a missing list sets 0.
    const int32_t jobs = largest_id(state.job_list, L"Job List");
    const int32_t inputs = largest_id(state.input_list, L"Input List");
    const int32_t printer_ids = largest_id(state.printer_list, L"Printer List");
    p.set_job_list_key(jobs);
    p.set_input_list_key(inputs);
    p.set_print_list_key(printer_ids);
}

bool core_found_no_lists() {
    return core_state().found_no_lists;
}
