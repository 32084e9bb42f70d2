/*
 * Builds the four objects the interpreter works with, wraps them in one PSEnvironment and
 * publishes it in g_ps_environment. The job host, option sources and EPS facts reader are made
 * known last, once the environment that owns them exists. attach passes the same four objects to
 * the interpreter, so it needs a created environment. Destruction first withdraws what was made
 * known, then drops the references.
 */
#include "rip/PSEnvironment.h"

#include "core/contract/IHvPostScriptRIP.h"
#include "foundation/FileRef.h"
#include "foundation/FolderSpec.h"
#include "jobs/OptionSources.h"

#include <fmt/xchar.h>

#include <exception>
#include <stdexcept>

PSEnvironment* g_ps_environment = nullptr;

namespace {

constexpr int open_always = 3;
constexpr uint32_t text_file_type = 0x54455854; // 'TEXT'

// "yyyy-mm-dd hhmmss" of the local time.
std::wstring log_time_stamp(std::time_t time) {
    // tm_year counts from 1900 and tm_mon from 0, so a January time at 9:05:07 has month 0,
    // printed as "01", and ends in "090507".
    std::tm local{};
    localtime_r(&time, &local);
    return fmt::format(L"{:04d}-{:02d}-{:02d} {:02d}{:02d}{:02d}", local.tm_year + 1900,
                       local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

// A log that cannot be opened is left null: its text goes to standard output.
std::unique_ptr<FileRef> open_log(const FolderSpec& folder, const std::wstring& name) {
    // An exception from open_file also ends as null, so a missing log does not make
    // create_ps_environment fail.
    try {
        auto file = folder.open_file(name, open_always, text_file_type, false, true, false);
        if (file && file->is_open())
            return file;
    } catch (...) {
    }
    return nullptr;
}

// Skips null and clears the pointer afterwards, so the catch in create_ps_environment can run it
// over objects that were never made.
template <class T>
void release(HvObject<T>*& object) {
    if (object != nullptr)
        object->Release();
    object = nullptr;
}

} // namespace

PSEnvironment::PSEnvironment(HvObject<StdPSMemory>* memory,
                             HvObject<RipPSPrinterList>* printer_list,
                             HvObject<StdPSTextOut>* text_out, HvObject<RipPSCommand>* command)
    : memory_(memory), printer_list_(printer_list), text_out_(text_out), command_(command) {}

PSEnvironment::~PSEnvironment() {
    // Each registration is withdrawn only if it is still this environment's own; one set by
    // somebody else stays.
    if (get_ps_job_host() == &job_host_)
        set_ps_job_host(nullptr);
    if (get_option_sources() == &option_sources_)
        set_option_sources(nullptr);
    if (get_eps_facts_reader() == &eps_facts_)
        set_eps_facts_reader(nullptr);
    release(command_);
    release(text_out_);
    release(printer_list_);
    release(memory_);
}

bool PSEnvironment::attach(InterfacePtr<IHvPostScriptRIP> interpreter) const {
    if (!interpreter)
        return false;
    return interpreter->Initialize(1, memory_, printer_list_, text_out_, command_);
}

bool create_ps_environment() {
    return create_ps_environment(PSEnvironmentSources{});
}

bool create_ps_environment(const PSEnvironmentSources& sources) {
    HvObject<StdPSMemory>* memory = nullptr;
    HvObject<RipPSPrinterList>* printer_list = nullptr;
    HvObject<StdPSTextOut>* text_out = nullptr;
    HvObject<RipPSCommand>* command = nullptr;
    try {
        memory = new HvObject<StdPSMemory>(sources.memory_system ? sources.memory_system
                                                                 : real_ps_memory_system());
        printer_list = new HvObject<RipPSPrinterList>();

        // Formed once, so the output and error logs of a run carry the same time in their names.
        const std::wstring stamp =
            log_time_stamp(sources.log_time != 0 ? sources.log_time : std::time(nullptr));
        FolderSpec program_folder;
        if (!program_folder.set(appfolder))
            throw std::runtime_error("the program folder is not known");
        FolderSpec logs;
        program_folder.create_subfolder(L"PS Logs", logs);
        text_out = new HvObject<StdPSTextOut>(open_log(logs, fmt::format(L"PS Out {}.txt", stamp)),
                                              open_log(logs, fmt::format(L"PS Err {}.txt", stamp)));

        command = new HvObject<RipPSCommand>();
        command->set_startup_text("stdcmd.ps");
        memory->size_from_system();

        // The old environment goes only after the new objects exist, so a throw in the steps above
        // leaves it in use. Its destructor withdraws its registrations before the new ones are
        // set.
        delete g_ps_environment;
        g_ps_environment = new PSEnvironment(memory, printer_list, text_out, command);
        set_ps_job_host(&g_ps_environment->job_host());
        set_option_sources(&g_ps_environment->option_sources());
        set_eps_facts_reader(&g_ps_environment->eps_facts());
        return true;
    } catch (...) {
        release(command);
        release(text_out);
        release(printer_list);
        release(memory);
        return false;
    }
}

void destroy_ps_environment() {
    // Deleting null does nothing, and clearing the pointer makes a second call harmless.
    delete g_ps_environment;
    g_ps_environment = nullptr;
}
