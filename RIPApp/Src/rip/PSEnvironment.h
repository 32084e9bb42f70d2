#pragma once
// The interpreter's environment: the four host objects handed once to the
// interpreter plug-in (memory, printer list, text output, private commands).
//
// Lifetime: create_ps_environment makes the one environment at start-up and
// stores it in g_ps_environment; destroy_ps_environment ends it at shut-down,
// after the interpreter's Shutdown. Both run on the user-interface thread.
// The environment holds one reference to each object; the interpreter takes
// its own from Initialize on. Which threads may call each object is said in
// its own header. The environment is also the processors' host of each job
// (PSJobHost), the provider of the option model's choices and the reader of
// the control scales' EPS facts, all made known while the environment is the
// one in g_ps_environment.

#include "foundation/HvObject.h"
#include "foundation/InterfacePtr.h"
#include "rip/InterpreterOptionSources.h"
#include "rip/PSEnvironmentJobHost.h"
#include "rip/PSMemorySystem.h"
#include "rip/RipPSCommand.h"
#include "rip/RipPSPrinterList.h"
#include "rip/ScannedEpsFacts.h"
#include "rip/StdPSMemory.h"
#include "rip/StdPSTextOut.h"

#include <ctime>
#include <memory>

class IHvPostScriptRIP;

class PSEnvironment {
public:
    // Adopts the one reference each argument comes with.
    PSEnvironment(HvObject<StdPSMemory>* memory, HvObject<RipPSPrinterList>* printer_list,
                  HvObject<StdPSTextOut>* text_out, HvObject<RipPSCommand>* command);
    // Takes its job host, option sources and EPS facts reader back when they
    // are the known ones; releases command, text output, printer list and
    // memory, in that order.
    ~PSEnvironment();

    PSEnvironment(const PSEnvironment&) = delete;
    PSEnvironment& operator=(const PSEnvironment&) = delete;

    StdPSMemory& memory() const { return *memory_; }
    RipPSPrinterList& printer_list() const { return *printer_list_; }
    StdPSTextOut& text_out() const { return *text_out_; }
    RipPSCommand& command() const { return *command_; }
    PSJobHost& job_host() { return job_host_; }
    InterpreterOptionSources& option_sources() { return option_sources_; }
    IEpsFactsReader& eps_facts() { return eps_facts_; }

    // Hands the four objects to the interpreter (Initialize with version 1)
    // and answers its result; the reference the call received is dropped on
    // return.
    bool attach(InterfacePtr<IHvPostScriptRIP> interpreter) const;

private:
    HvObject<StdPSMemory>* memory_;
    HvObject<RipPSPrinterList>* printer_list_;
    HvObject<StdPSTextOut>* text_out_;
    HvObject<RipPSCommand>* command_;
    PSEnvironmentJobHost job_host_{*this};
    InterpreterOptionSources option_sources_{*command_};
    ScannedEpsFacts eps_facts_;
};

// The one environment, or null before start-up and after shut-down.
extern PSEnvironment* g_ps_environment;

// What the environment is built from; the defaults are the running system.
// Tests give their own clock and memory system.
struct PSEnvironmentSources {
    // The local time the log names are formed from; the current time when 0.
    std::time_t log_time = 0;
    // The memory manager and kernel services of the interpreter's memory;
    // the real ones when null.
    std::shared_ptr<PSMemorySystem> memory_system;
};

// Makes the environment: the four objects, the "PS Logs" folder of the
// program folder with this run's output and error logs, the start-up text
// "stdcmd.ps" and the memory sizing; makes it the processors' job host.
// Answers false, with nothing made, when any step throws.
bool create_ps_environment();
bool create_ps_environment(const PSEnvironmentSources& sources);
// Takes the job host back and ends the environment made by
// create_ps_environment; nothing when there is none.
void destroy_ps_environment();
