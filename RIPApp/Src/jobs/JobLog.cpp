/*
 * Records jobs that left the queue and files that were refused, each as a line of the log file and
 * as a job in a stored list. Both go through store, which adds the job and rewrites the whole data
 * file under one lock, while the text line is written outside it. load has to come first, because
 * it sets the path that save and clear_data write to.
 */
#include "jobs/JobLog.h"

#include "core/CoreLog.h"
#include "core/HalvionPrefs.h"
#include "core/RIPType.h"
#include "core/RIPTypeRegistry.h"
#include "core/StoredListFile.h"
#include "foundation/Archive.h"
#include "foundation/ArchiveValues.h"
#include "foundation/StringConversion.h"
#include "foundation/osl_exception.h"
#include "platform/AtomicSave.h"
#include "platform/KernelPath.h"
#include "platform/Unicode.h"

#include <exception>
#include <memory>

JobLog::JobLog(const std::wstring& path, SettingsDefaults defaults)
    : LogFile(path, LogFile::job_log_kind), defaults_(std::move(defaults)) {}

JobLog::~JobLog() {
    // Withdrawn before the jobs are destroyed, so that the access pointer no longer leads here; a
    // different log registered by then is left alone.
    if (get_job_log_access() == this)
        set_job_log_access(nullptr);
    ListManager<Job>::clear();
}

void JobLog::load(const std::wstring& data_path) {
    data_path_ = data_path;
    // Jobs stored in the flagged state stay as they are: logged jobs never
    // change, and logging one again could only fail on its id.
    if (!load_stored_list(
            data_path, [this](Archive& archive, ListReadReport& report) { read(archive, report); }))
        save(); // the first start: the empty log's file
}

void JobLog::save() {
    try {
        Archive archive(data_path_, false);
        write(archive);
        archive.close();
    } catch (const osl_exception&) {
    } catch (const std::exception&) {
    }
}

void JobLog::store(Job* job) {
    CriticalSectionLock guard(save_lock_);
    add(job->id, job);
    save();
}

void JobLog::add_job(const Job& job) {
    // Made from the original, before the copy's source kind changes, but written only after store:
    // a duplicate id throws there and so leaves no line.
    const std::wstring line = job_line(job);
    auto copy = std::make_unique<Job>(job);
    copy->set_source_kind(Job::source_recreated);
    store(copy.release());
    add_line(line);
}

void JobLog::add_unsupported_file(const std::wstring& file_name, const std::wstring& error_text,
                                  int32_t id) {
    JobSettings settings;
    if (defaults_)
        defaults_(settings);
    auto job = std::make_unique<Job>(settings, 0, Job::source_other, file_name);
    job->set_id(id);
    job->message = error_text;
    job->set_state(job_state::none);
    // Written before the type is looked up: when "Unsupported" is not registered the refusal still
    // has its line, and the unique_ptr frees the job.
    add_line(refused_line(file_name, error_text, id));

    RIPType* unsupported = find_rip_type(L"Unsupported");
    if (unsupported == nullptr)
        return;
    job->set_rip_data(unsupported->create_rip_data());
    store(job.release());
}

void JobLog::clear_data() {
    ListManager<Job>::clear();
    CriticalSectionLock guard(save_lock_);
    // An empty file in place of the old one, whole or not at all.
    if (const auto native = platform::kernel_path(data_path_))
        (void)platform::save_file(*native, nullptr, 0);
}
