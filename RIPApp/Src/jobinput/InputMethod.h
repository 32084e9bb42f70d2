#pragma once
// InputMethod: one configured input (a hot folder or a spooler) as the input
// list keeps it: the operator's switches, the settings its jobs get (held by
// its job-submission object, through which the plug-in creates those jobs),
// and the plug-in's running instance.
//
// States: made (enabled, not running) -> start: running -> stop: not running
// ... -> close at removal or shut-down. A start the plug-in refuses leaves it
// not running and disabled until the operator enables it again.
//
// A value: a copy shares the job submission and the plug-in instance with
// the input method it copies (one reference more on each) and its type. The
// list hands out copies; the plug-in's Start, Stop and Close run on a
// checked-out copy outside the list's lock, on the user-interface thread.

#include "core/contract/HvWindow.h"
#include "core/contract/IHvInputMethod.h"
#include "foundation/HvObject.h"
#include "foundation/InterfacePtr.h"

#include <cstdint>
#include <string>
#include <vector>

class HvJobSubmission;
class IHvArchive;
class InputMethodType;
class JobSettings;

class InputMethod {
public:
    // A new input method of type with settings for its jobs and the plug-in's
    // settings block; the id comes from the preferences' input-list counter.
    // InputMethodType::create_input_method is the way to make one.
    InputMethod(InputMethodType& type, const JobSettings& settings,
                const std::vector<uint8_t>& plugin_settings);
    // Reads a stored record (after its id). A record whose version is below 2
    // or whose type is not registered raises osl_runtime_error with text 199
    // (text 200 as its argument) once the whole record is read, so that the
    // records after it read in step.
    explicit InputMethod(IHvArchive& archive);
    InputMethod(const InputMethod& other);
    InputMethod& operator=(const InputMethod&) = delete;
    // Releases the plug-in instance, then the job submission.
    ~InputMethod();

    // The list's reading constructor, as a function.
    static InputMethod* read_new(IHvArchive& archive) { return new InputMethod(archive); }
    InputMethod* clone() const { return new InputMethod(*this); }
    // The stored record, with the plug-in's settings as it saves them now.
    void write(IHvArchive& archive) const;

    // Nothing while running; a refused start disables the input method, logs
    // "%s %s failed to start." and shows a warning box over the main window.
    void start();
    void stop();
    void close();

    int32_t get_id() const { return id_; }
    bool is_enabled() const { return enabled_; }
    void set_enabled(bool on) { enabled_ = on; }
    bool is_running() const { return running_; }
    InputMethodType& get_type() const { return *type_; }

    // The cached name, filled from the plug-in when it is empty.
    std::wstring get_name();
    // The plug-in's description: for a hot folder, its folder.
    std::wstring get_description() const;
    // Hands name to the plug-in and forgets the cached one.
    void set_name(const std::wstring& name);

    const JobSettings& get_job_settings() const;
    // Tells the plug-in of a new printer type when the settings change it,
    // then keeps a copy of settings for new jobs.
    void set_job_settings(const JobSettings& settings);

    // Runs the input method dialog modally; true on OK. An existing input
    // method must be the input list's checked-out copy, which is gone
    // afterwards (InputMethodUi.h).
    bool edit(HvWindow parent, bool is_new);
    // The plug-in's settings dialog over the main window; true when accepted
    // or when the type has none, false when there is no dialog face.
    bool show_plugin_settings();
    // The plug-in's own dialog; false without a dialog face.
    int32_t show_plugin_dialog(HvWindow parent);

    IHvInputMethod* get_instance() const { return instance_.get(); }

private:
    // Job submission, printer information and the printer plug-in instance
    // for settings and id, then the plug-in's instance over its settings block.
    void connect(const JobSettings& settings, const std::vector<uint8_t>& plugin_settings);

    int32_t id_ = 0;
    bool enabled_ = true;
    bool running_ = false;
    std::wstring name_;
    InterfacePtr<HvObject<HvJobSubmission>> submission_;
    InputMethodType* type_ = nullptr;
    // Declared after the submission: released first.
    InterfacePtr<IHvInputMethod> instance_;
};

// The checks handed to the plug-ins' dialogs (C linkage): true when the
// operator's folder or spooler name is accepted.
extern "C" bool validate_input_folder(HvWindow parent, const wchar_t* folder);
extern "C" bool validate_input_name(HvWindow parent, const wchar_t* name);
