/*
 * Keeps the configured input methods together with one running switch, stores both in a file and
 * turns the input methods on and off as a group. Load reads the switch before the records, and
 * store and save write them in that order, so the three must change together. Starting, stopping
 * and closing the whole list go through for_each_copy, which works on checked-out copies, while
 * the lookups use copies from get that are deleted after use. The running switch decides whether
 * an enabled input method is started when it is added or updated.
 */
#include "jobinput/InputList.h"

#include "core/CoreLog.h"
#include "core/StoredListFile.h"
#include "foundation/Archive.h"
#include "foundation/ArchiveValues.h"
#include "foundation/StringConversion.h"
#include "foundation/osl_exception.h"
#include "jobinput/InputMethodType.h"
#include "jobs/JobSettings.h"
#include "platform/Unicode.h"

#include <atomic>
#include <exception>

namespace {

std::atomic<InputList*> the_input_list{nullptr};

} // namespace

InputList* get_the_input_list() {
    return the_input_list;
}

InputList::InputList() {
    // The exchange succeeds only while the pointer is null, so a second list leaves the first one
    // registered. The expected value must be a variable, because a failed exchange writes the
    // pointer it found into it.
    InputList* none = nullptr;
    the_input_list.compare_exchange_strong(none, this);
}

InputList::~InputList() {
    // For a list that is not the registered one the exchange fails and changes just this local
    // pointer.
    InputList* self = this;
    the_input_list.compare_exchange_strong(self, nullptr);
    ListManager<InputMethod>::clear();
}

void InputList::load(const std::wstring& path) {
    path_ = path;
    // Switched off before the read, because the member starts as true and a missing or unreadable
    // file must leave the list off.
    running_ = false;
    const bool found = load_stored_list(path, [this](Archive& archive, ListReadReport& report) {
        bool running = false;
        archive >> running;
        // Records past a damaged count are read up to the file's end.
        read(archive, report, [&archive] { return !archive.at_end(); });
        // An exception from read skips this line, so a list read only in part stays off even when
        // the stored switch was on.
        running_ = running;
    });
    if (!found)
        save(); // the first start: the empty list's file, switched off
}

void InputList::store() {
    Archive archive(path_, false);
    archive << running_;
    write(archive);
    archive.close();
}

void InputList::save() {
    std::lock_guard lock(save_mutex_);
    // Before the load there is no file to write.
    if (path_.empty())
        return;
    saver_.save(path_, [this](Archive& archive) {
        archive << running_;
        write(archive);
    });
}

void InputList::add_input_method(InputMethod* method) {
    // Started before add and save: a refused start has then already cleared the enabled flag that
    // goes into the record.
    if (method->is_enabled() && running_)
        method->start();
    add(method->get_id(), method);
    save();
}

void InputList::remove_input_method(InputMethod*& copy) {
    // Close needs the copy, which remove leaves null.
    copy->close();
    remove(copy->get_id(), &copy);
    save();
}

void InputList::update_input_method(InputMethod*& copy) {
    // Without the stop, start would return at once for a copy whose running flag is set. A copy
    // that has been disabled just stays stopped.
    copy->stop();
    if (running_ && copy->is_enabled())
        copy->start();
    checkin(copy->get_id(), copy);
}

bool InputList::is_name_used(const std::wstring& name, int32_t id) {
    for (const int32_t other : get_order()) {
        std::unique_ptr<InputMethod> copy(get(other));
        if (copy != nullptr && copy->get_id() != id &&
            platform::equal_no_case(copy->get_name(), name))
            return true;
    }
    return false;
}

void InputList::set_running(bool on) {
    if (on == running_)
        return;
    // Set before start_all, which does nothing while the switch is off.
    running_ = on;
    if (on)
        start_all();
    else
        stop_all();
    save();
}

template <class Step>
void InputList::for_each_copy(Step step, bool keep) {
    for (const int32_t id : get_order()) {
        InputMethod* copy = checkout(id);
        if (copy == nullptr)
            continue;
        try {
            step(*copy);
        } catch (...) {
            // Without this, a step that throws would leave the input method checked out, and later
            // passes would skip it.
            undo_checkout(id, copy);
            throw;
        }
        // Start and stop change flags kept in the copy, so their result has to be checked in.
        // Close works on the shared plug-in instance alone, so release_all can let the check-out
        // be undone.
        if (keep)
            checkin(id, copy);
        else
            undo_checkout(id, copy);
    }
}

bool InputList::start_all() {
    if (!running_)
        return false;
    for_each_copy(
        [](InputMethod& method) {
            if (method.is_enabled())
                method.start();
        },
        true);
    return true;
}

void InputList::stop_all() {
    for_each_copy([](InputMethod& method) { method.stop(); }, true);
}

void InputList::release_all() {
    for_each_copy([](InputMethod& method) { method.close(); }, false);
}

std::vector<std::wstring> InputList::folders_with_feature(int32_t feature) {
    std::vector<std::wstring> folders;
    for (const int32_t id : get_order()) {
        std::unique_ptr<InputMethod> copy(get(id));
        if (copy != nullptr && copy->get_type().has_feature(feature))
            folders.push_back(copy->get_description());
    }
    return folders;
}

void InputList::job_stopped(int32_t input_id, int32_t job_id) {
    // The copy shares the plug-in's instance.
    if (const std::unique_ptr<InputMethod> copy(get(input_id)); copy != nullptr)
        copy->get_instance()->JobStopped(job_id);
}

bool InputList::get_input_slot(int32_t input_id, std::wstring& slot) {
    const std::unique_ptr<InputMethod> copy(get(input_id));
    if (copy == nullptr)
        return false;
    slot = copy->get_job_settings().input_slot;
    return true;
}

int32_t InputList::largest_id() {
    CriticalSectionLock guard(list_lock_);
    // The last key counts as the largest, so entries_ must stay ordered by id: ids 3, 5 and 7 give
    // 7, an empty list gives 0.
    return entries_.empty() ? 0 : entries_.rbegin()->first;
}
