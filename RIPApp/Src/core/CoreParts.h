#pragma once
// What the core's start-up and shut-down need of the parts of the server that
// are assembled around the core: the lists and logs of the job model, the
// printers and their types, the interpreter's environment, the Scheduler, and
// the input, converter and input-method types. Start-up reaches each through
// core_parts(); the program puts the real ones in before it starts the core,
// so that the core never includes the subsystems built on top of it. Until a
// part exists, a least stand-in holds its place (CoreStandIns.cpp).
//
// Every operation here runs on the user-interface thread during start-up and
// shut-down, except where a comment says otherwise.

#include "core/PrinterListAccess.h"
#include "foundation/IRunnable.h"
#include "foundation/InterfacePtr.h"
#include "foundation/Thread.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IHvJobInfo;
class IHvPostScriptRIP;
class IHvRIPData;
class IPoG;
class IMessageDest;
class RIPType;

// What start-up and shut-down do with each of the three item lists.
class ICoreList {
public:
    virtual ~ICoreList() = default;
    // Reads the list file; a missing or unreadable file is reported and caught
    // inside, and the list keeps what was read.
    virtual void load(const std::wstring& path) = 0;
    // Adds the user interface's destination under the list's lock.
    virtual void add_listener(IMessageDest* destination) = 0;
    virtual void remove_listeners() = 0;
    virtual void save() = 0;
    // Destroys the items.
    virtual void clear() = 0;
    // The last key of the id map; 0 for an empty list.
    virtual int32_t largest_id() = 0;
};

// Start-up also makes it known to the plug-in services as the printer list.
class ICorePrinterList : public ICoreList, public IPrinterListAccess {
public:
    // Resets every printer's plug-in instance.
    virtual void reset_printers() = 0;
    // Takes the list's changes so far as seen (before its last save).
    virtual void mark_seen() {}
};

class ICoreInputList : public ICoreList {
public:
    // Closes every input method's plug-in instance.
    virtual void release_all() = 0;
    // The folders of the input methods whose type reports feature; any thread.
    virtual std::vector<std::wstring> folders_with_feature(int32_t feature) = 0;
    // Tells the plug-in of the input method with that id that the job was
    // stopped; nothing when no input method has the id. Any thread.
    virtual void job_stopped(int32_t /*input_id*/, int32_t /*job_id*/) {}
    // The input slot of the job settings of the input method with that id;
    // false when no input method has the id. Any thread.
    virtual bool get_input_slot(int32_t /*input_id*/, std::wstring& /*slot*/) { return false; }
};

class ICoreJobLog {
public:
    virtual ~ICoreJobLog() = default;
    // Reads the log's data file; failures are caught inside.
    virtual void load(const std::wstring& data_path) = 0;
    virtual void add_message_dest(IMessageDest* destination) = 0;
    virtual void save() = 0;
    // Empties the log's list of jobs.
    virtual void clear_jobs() = 0;
};

// The job scheduler, made with one reference for its creator.
class ICoreScheduler : public IRunnable {
public:
    static constexpr uint32_t scheduler_id = 0x80;
    static constexpr uint32_t stop_timeout_ms = 60000;

    // Makes the Scheduler's queue and keeps the user interface's destination.
    virtual void create_queue(InterfacePtr<IMessageDest> destination) = 0;
    // Sets the id 0x80 and starts the thread.
    virtual Thread::StartResult start() = 0;
    // Puts a stop message and waits at most stop_timeout_ms for the thread;
    // answers whether it ended.
    virtual bool stop() = 0;

protected:
    ~ICoreScheduler() = default;
};

struct CoreParts {
    // The model string of the server build's press model.
    std::string printer_model = "DUD11x0";

    // Input types, converter types and input-method types.
    std::function<void()> load_file_to_ps_types;
    std::function<void()> unload_file_to_ps_types;
    std::function<void()> load_input_method_types;
    std::function<void()> unload_input_method_types;
    // Creates the unsupported-format and the intermediate-file types; answers
    // the latter.
    std::function<RIPType*()> create_builtin_input_types;
    std::function<std::vector<std::wstring>()> get_input_method_type_names;
    std::function<RIPType*(const std::wstring& name)> find_rip_type;
    // The named input-method type's answer to GetFeature.
    std::function<int32_t(const std::wstring& type_name, int32_t feature)>
        input_method_type_feature;

    // Printer types: raises osl_runtime_error with text 498 when none of the
    // model loads.
    std::function<void(const std::string& model)> load_printer_types;
    std::function<void()> unload_printer_types;
    std::function<std::unique_ptr<ICorePrinterList>()> make_printer_list;

    // The interpreter's environment of host objects.
    std::function<bool()> create_ps_environment;
    // Initialises the interpreter with the host objects; answers its result.
    std::function<bool(InterfacePtr<IHvPostScriptRIP> interpreter)> attach_ps_environment;
    std::function<void()> destroy_ps_environment;
    // Ends every CID-font download at once and waits for its threads; shut-down
    // calls it before anything the downloads use goes. May be empty.
    std::function<void()> end_ps_downloads;

    // The source stage that reads a job's spool file as it is, for the input
    // types that need no converter; null when there is none. Called from the
    // Scheduler's and the pipelines' threads.
    std::function<InterfacePtr<IPoG>(InterfacePtr<IHvJobInfo> job, InterfacePtr<IHvRIPData> data,
                                     const std::wstring& spool_path)>
        make_spool_file_reader;

    std::function<std::unique_ptr<ICoreJobLog>(const std::wstring& path)> make_job_log;
    std::function<std::unique_ptr<ICoreList>()> make_job_list;
    std::function<std::unique_ptr<ICoreInputList>()> make_input_list;
    std::function<ICoreScheduler*()> make_scheduler;
};

// The parts start-up uses. Set before core_start_up; not changed while the
// core runs.
CoreParts& core_parts();

// The least stand-ins: no types, empty lists that keep nothing, an environment
// that holds nothing, and a Scheduler that only waits for its stop message.
CoreParts stand_in_core_parts();
