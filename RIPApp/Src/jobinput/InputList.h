#pragma once
// InputList: the configured input methods, a ListManager<InputMethod> with its
// list file "ilist.dat" and a running switch that turns them all on and off.
//
// File (an Archive, replaced through its ".tmp" file): the running switch
// (bool), the count N (int32), then per input method in list order its id
// (int32) and its record (InputMethod::write).
//
// The list is created running; load takes the stored switch, or leaves it off
// when the file cannot be read or is not there yet (the first start, which
// saves the empty list). start_all, stop_all and release_all work on
// checked-out copies: the plug-in's Start, Stop and Close are called outside
// the list's lock, and an input method somebody else has checked out (its
// property sheet is open) is passed over.
//
// Threads: the user-interface thread changes the list and starts and stops
// input methods; any thread may read it (folders_with_feature, is_name_used).
// The plug-ins' own threads never touch it.

#include "core/CoreParts.h"
#include "core/StoredListFile.h"
#include "foundation/ListManager.h"
#include "jobinput/InputMethod.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class InputList : public ListManager<InputMethod>, public ICoreInputList {
public:
    // The first list made becomes the process's input list until it goes.
    InputList();
    // Destroys what is left.
    ~InputList() override;

    // Stores the path and reads the file; a failure becomes an error line of
    // the system log and leaves the list as read so far, switched off. A
    // missing file is no failure: the empty list, switched off, is saved.
    void load(const std::wstring& path) override;
    // Writes the file; a failure leaves the previous file and is told in the
    // system log as every list's is (ListFileSaver).
    void save() override;
    // Writes the file; its failure passes out (an osl_exception), for a
    // caller that tells the user.
    void store();

    // Adopts method, starts it when it is enabled and the list runs, saves.
    void add_input_method(InputMethod* method);
    // Closes the plug-in instance of copy (the checked-out one), removes the
    // input method and saves; copy becomes null.
    void remove_input_method(InputMethod*& copy);
    // Restarts copy's input as the switches say and checks it in; copy
    // becomes null. The caller saves.
    void update_input_method(InputMethod*& copy);
    // Whether an input method with another id has name, without regard to case.
    bool is_name_used(const std::wstring& name, int32_t id);

    bool is_running() const { return running_; }
    // A change is saved at once: a server that is killed comes back with
    // spooling as the operator left it.
    void set_running(bool on);
    // False, doing nothing, while the list is off.
    bool start_all();
    void stop_all();
    void release_all() override;

    std::vector<std::wstring> folders_with_feature(int32_t feature) override;
    void job_stopped(int32_t input_id, int32_t job_id) override;
    bool get_input_slot(int32_t input_id, std::wstring& slot) override;
    void add_listener(IMessageDest* destination) override {
        ListManager<InputMethod>::add_listener(destination);
    }
    void remove_listeners() override { ListManager<InputMethod>::remove_listeners(); }
    void clear() override { ListManager<InputMethod>::clear(); }
    int32_t largest_id() override;

    const std::wstring& get_path() const { return path_; }

private:
    // Checks each input method out in turn, unless somebody holds it, and
    // runs step on the copy outside the lock; keep: check the copy back in
    // (else the check-out is undone).
    template <class Step>
    void for_each_copy(Step step, bool keep);

    bool running_ = true;
    std::wstring path_;
    std::mutex save_mutex_;
    ListFileSaver saver_{0x70024}; // under save_mutex_
};

// The process's input list, or null.
InputList* get_the_input_list();
