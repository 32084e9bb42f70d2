// New jobs: for a file, for a stream, and for printing a finished job again.
#include "jobs/Job.h"

#include "core/CoreLog.h"
#include "core/FileIdentification.h"
#include "core/HalvionPrefs.h"
#include "core/RIPType.h"
#include "core/RIPTypeRegistry.h"
#include "foundation/FileNames.h"
#include "foundation/FileUtilities.h"
#include "foundation/FolderSpec.h"
#include "foundation/PathNames.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "jobs/JobLogAccess.h"
#include "platform/Unicode.h"

#include <exception>
#include <new>

namespace {

// Macintosh file servers put these in names in place of characters Windows
// refuses; each becomes "_", as making a name legal does.
void replace_private_use_chars(std::wstring& name) {
    for (wchar_t& c : name)
        if (c >= 0xF020 && c <= 0xF027)
            c = L'_';
}

struct RepairedPath {
    std::wstring path;
    std::wstring name; // base name and extension
    std::wstring note; // catalogue text 266, or empty when nothing was renamed
};

// A submitted path whose file name is not legal is renamed within its folder
// to the repaired name; one that cannot be repaired raises text 0x40003.
RepairedPath repair_file_name(const std::wstring& path, const std::wstring& name) {
    if (is_legal_file_name(path))
        return {path, name, {}};
    std::wstring folder_text, base, extension;
    split_path(path, folder_text, base, extension);
    const std::wstring old_name = base + extension;
    replace_private_use_chars(base);
    replace_private_use_chars(extension);
    const std::wstring new_name = base + extension;
    const std::wstring new_path = folder_text + new_name;
    if (!is_legal_file_name(new_path))
        throw osl_runtime_error(format_text1(0x40003, path));
    FolderSpec folder;
    if (!folder_text.empty() && !folder.set_string(folder_text))
        throw osl_runtime_error(format_text1(0x40005, path));
    folder.move_file(old_name, new_name);
    return {new_path, new_name, format_text2(266, old_name, new_name)};
}

bool in_saved_jobs_folder(const std::wstring& path) {
    if (the_prefs == nullptr || path.empty())
        return false;
    const std::wstring folder = the_prefs->get_saved_jobs_folder();
    return !folder.empty() && path.compare(0, folder.size(), folder) == 0;
}

// So that the clean-up of old files keeps what a reprint still needs.
void touch_if_saved_job(const std::wstring& path) {
    if (in_saved_jobs_folder(path))
        touch_file(path);
}

} // namespace

std::unique_ptr<Job> Job::create_for_file(const JobSettings& settings, int32_t input_id,
                                          int32_t source_kind, const std::wstring& name,
                                          const std::wstring& path, int32_t id,
                                          std::wstring* error_text) {
    std::unique_ptr<Job> job;
    std::wstring name_used = name;
    std::wstring error;
    try {
        if (!file_exists(path))
            throw osl_runtime_error(format_text1(0x40005, path));
        const RepairedPath file = repair_file_name(path, name);
        name_used = file.name;
        InterfacePtr<IHvRIPData> data = identify_file(file.path);
        if (!data)
            throw osl_runtime_error(get_text(254));

        job = std::make_unique<Job>(settings, input_id, source_kind, name_used);
        // The queue shows the job by the name it was made with.
        job->set_name(name_used);
        job->set_id(id);
        job->set_state(job_state::new_job);
        job->spool_path = file.path;
        job->set_rip_data(data);
        // A hot folder's file keeps the tray the operator gave the folder; a
        // tray the document asks for itself still wins when it is RIP'ed.
        job->rip_data->ApplyToJob(*job);
        data.release();
        if (!file.note.empty()) {
            job->add_note(file.note);
            log_error_line(L"Job " + std::to_wstring(job->id) + L" : " + file.note);
        }
        return job;
    } catch (const osl_logic_error& e) {
        log_error_line(format_text2(255, name_used, e.what()));
        error = format_text1(257, name_used);
    } catch (const osl_exception& e) {
        error = e.what();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        log_error_line(format_text2(255, name_used, platform::from_utf8(e.what())));
        error = get_text(254);
    } catch (...) {
        log_error_line(format_text1(256, name_used));
        error = get_text(254);
    }
    try {
        log_unsupported_file(name_used, error, id);
    } catch (const osl_exception& e) {
        log_error_line(e.what());
    }
    job.reset();
    if (error_text != nullptr)
        *error_text = error;
    return nullptr;
}

std::unique_ptr<Job> Job::create_for_stream(const JobSettings& settings, int32_t input_id,
                                            int32_t id) {
    try {
        // The registry answers what start-up looked up as the PostScript type.
        RIPType* postscript = find_rip_type(L"PostScript");
        if (postscript == nullptr)
            return nullptr;
        auto job = std::make_unique<Job>(settings, input_id, source_spooled, std::wstring());
        job->set_id(id);
        job->set_state(job_state::new_job);
        job->spool_path.clear();
        InterfacePtr<IHvRIPData> data = postscript->create_rip_data();
        if (!data)
            return nullptr;
        job->set_rip_data(data);
        job->settings.set_input_slot(std::wstring());
        job->rip_data->ApplyToJob(*job);
        return job;
    } catch (const osl_exception&) {
        return nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::unique_ptr<Job> Job::clone_for_reprint(const Job& job) {
    try {
        auto copy = std::make_unique<Job>(job);
        if (!copy->can_reprint() || !copy->has_no_keep_flags())
            return clone_with_new_files(job);
        copy->set_id(0);
        copy->pages_ripped = copy->printed_count = 0;
        copy->spool_started = copy->spool_ended = 0;
        copy->rip_started = copy->rip_ended = 0;
        copy->print_started = copy->print_ended = 0;
        copy->message_flag = false;
        copy->notes.clear();
        copy->message.clear();
        for (const JobFileEntry& entry : copy->files)
            touch_file(entry.name);
        touch_if_saved_job(copy->spool_path);
        copy->set_state(job_state::waiting_to_print);
        copy->set_source_path(job.document_path, false);
        return copy;
    } catch (const osl_exception&) {
        return nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::unique_ptr<Job> Job::clone_with_new_files(const Job& job) {
    std::unique_ptr<Job> fresh = create_for_file(job.settings, 0, source_recreated,
                                                 job.submitted_path, job.spool_path, 0, nullptr);
    if (!fresh)
        return nullptr;
    // The same job again: it keeps its names.
    fresh->job_name = job.job_name;
    fresh->source_name = job.source_name;
    fresh->set_source_path(job.document_path, false);
    touch_if_saved_job(fresh->spool_path);
    return fresh;
}
