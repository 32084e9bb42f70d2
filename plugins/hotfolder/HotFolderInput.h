#pragma once
// One hot folder: the plug-in's input-method object. Each complete file that
// appears in its folder is spooled into the server's spool folder (linked,
// or copied when the settings keep input files or the spool folder lies on
// another file system) and submitted as a job under its own name; only once
// the job is queued does the file leave the hot folder: it is removed, or a
// kept original goes to the "Processed" subfolder, so that it is not taken
// again at the next start. A server killed before the job was queued finds
// the file in the hot folder again at its next start, so no dropped file is
// lost; one killed between queueing and that removal finds it too, but the
// job records the file's identity and the server answers the second
// submission with that job instead of queueing the file again.
//
// Only a regular file is taken, opened without following a link: a symbolic
// link (which would print whatever it points at), a pipe or a device is
// named in the system log and left where it is.
//
// A file the server refuses (job id 0: no input type takes it, the job list
// is missing or cannot be saved) is not left in the spool folder, whose
// clean-up would delete it: the user's file goes to the "Refused" subfolder beside
// "Processed", where the operator finds it and which the watcher never looks
// into, the spooled one is removed, and the system log names it there.
//
// When the folder goes away while it is watched (removed, unmounted), the
// system log says so and the input stops; the next Start watches again.
//
// Start, Stop, Close and the settings run on the server's user-interface
// thread; submissions run on the watcher's thread. The settings do not change
// while the watcher runs.

#include "HotFolderSettings.h"
#include "HotFolderWatcher.h"
#include "PluginKit.h"

#include "core/contract/IHvInputMethod.h"
#include "core/contract/IHvInputMethodUI.h"

#include <atomic>
#include <cstdint>
#include <string>

struct stat;
class IHvJobSubmission;
class IHvSysServices;

namespace hot_folder {

class Input final : public plugin_kit::Counted<IHvInputMethod, IHvInputMethodUI> {
public:
    // Holds a reference on submission and on services (either may be null).
    Input(IHvJobSubmission* submission, IHvSysServices* services, Settings settings);

    const wchar_t* GetName() override { return settings_.name.c_str(); }
    const wchar_t* GetDescription() override { return settings_.folder.c_str(); }
    void SetName(const wchar_t* name) override { settings_.name = name != nullptr ? name : L""; }
    void SetPrinter(IHvPrinter*, IHvPPDInfo*) override {}
    // A folder that is there to watch.
    bool IsValid() override;
    // 0 once the folder is watched; an errno when it cannot be.
    int32_t Start() override;
    void Stop() override { watcher_.stop(); }
    // Stops and lets the job submission go.
    void Close() override;
    void JobStopped(int32_t) override {}
    void SaveSettings(IHvArchive& archive) override { write_settings(archive, settings_); }

    // Both open the settings dialog (HotFolderDialog.h); a change takes
    // effect at the next Start.
    bool ShowSettingsDialog(HvWindow parent, HvCheckCallback check) override;
    int32_t ShowDialog(int32_t kind, HvWindow parent, HvCheckCallback check) override;

private:
    ~Input();
    // Spools the file, submits it, then takes it out of the hot folder.
    void take(const std::string& name);
    // Submits the spooled file of the hot-folder file opened as opened.
    void submit(int32_t& job_id, const std::wstring& spooled, const std::wstring& document,
                const struct stat& opened);
    // Moves the user's file of the refused submission of name into "Refused"
    // and removes the spooled one.
    void set_refused_aside(const std::string& name, const std::string& spooled);
    void report(const std::wstring& text);

    Settings settings_;
    IHvJobSubmission* submission_;
    IHvSysServices* services_;
    Watcher watcher_;
};

} // namespace hot_folder
