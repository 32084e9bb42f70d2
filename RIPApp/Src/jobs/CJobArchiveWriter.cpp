/*
 * Stores a job's spool document and page files in an archive while the job's messages travel down
 * the print chain. process either follows messages arriving from the source or, given a list of
 * page files, produces the job and page messages itself. Both ways store through the same helpers,
 * which check that the archive is usable and turn a failed store into a warning. The job
 * information and archive must be set before process runs, since the paths, job id and choice of
 * way come from there.
 */
#include "jobs/CJobArchiveWriter.h"

#include "core/contract/IHvJobInfo.h"
#include "foundation/FileUtilities.h"
#include "foundation/JobMessages.h"
#include "foundation/PageMessages.h"
#include "foundation/PathNames.h"
#include "foundation/SchedulerMessages.h"

#include <array>

namespace {

// The job information's paths arrive in buffers of this many characters.
constexpr int32_t path_capacity = 260;
// A note the server makes itself, not one a plug-in sent.
constexpr int32_t server_origin = 1;

std::wstring job_text(IHvJobInfo* job, void (IHvJobInfo::*get)(wchar_t*, int32_t)) {
    // Zero-filled, so a getter that writes nothing yields an empty string.
    std::array<wchar_t, path_capacity> buffer{};
    (job->*get)(buffer.data(), path_capacity);
    return buffer.data();
}

} // namespace

CJobArchiveWriter::CJobArchiveWriter() = default;
CJobArchiveWriter::~CJobArchiveWriter() = default;

void CJobArchiveWriter::set_archive(IHvJobInfo* job, std::unique_ptr<CJobArchive> archive,
                                    std::vector<std::wstring> page_files) {
    set_job_info(job, std::move(archive));
    page_files_ = std::move(page_files);
}

void CJobArchiveWriter::set_job_info(IHvJobInfo* job, std::unique_ptr<CJobArchive> archive) {
    archive_ = std::move(archive);
    spool_path_ = job_text(job, &IHvJobInfo::GetSpoolFilePath);
    submitted_path_ = job_text(job, &IHvJobInfo::GetSubmittedPath);
    job_id_ = job->GetJobId();
}

void CJobArchiveWriter::process() {
    // The list alone decides: an empty one given to set_archive leads to following passing
    // messages.
    if (!page_files_.empty())
        archive_listed_pages();
    else
        archive_passing_pages();
}

void CJobArchiveWriter::archive_passing_pages() {
    for (;;) {
        Message* message = next_message(source_.get());
        if (dynamic_cast<JobBeginMessage*>(message) != nullptr) {
            // The begin is handed on before the original is stored, so a warning from
            // store_original is sent only after it. The loop further down has no exit of its own;
            // leaving it is up to the calls it makes.
            StdPoG::handle_message(message);
            break;
        }
        handle_message(message);
    }
    store_original();
    for (;;) {
        Message* message = next_message(source_.get());
        auto* page = dynamic_cast<PageBeginMessage*>(message);
        if (page == nullptr) {
            handle_message(message);
            continue;
        }
        // Copied now because the page message is not touched again once it has been handed on.
        const std::wstring page_file = page->get_file_name();
        StdPoG::handle_message(page);
        const bool storing = archive_usable() && archive_->get_option2();
        for (;;) {
            Message* next = next_message(source_.get());
            if (dynamic_cast<PageEndMessage*>(next) == nullptr) {
                // Other messages inside a page still go through handle_message, so a stop there
                // closes and removes the archive.
                handle_message(next);
                continue;
            }
            // The page's file is complete once its end comes by.
            if (storing)
                store(page_file, CJobArchive::intermediate_file);
            // Handed on after the store, so the page file has been read before later stages learn
            // that the page ended.
            StdPoG::handle_message(next);
            break;
        }
    }
}

void CJobArchiveWriter::archive_listed_pages() {
    store_original();
    send_aux(new JobBeginMessage(id_, job_id_, submitted_path_));
    int32_t page_number = 1;
    for (const std::wstring& file : page_files_) {
        std::wstring folder, base, extension;
        split_path(file, folder, base, extension);
        auto* page = new PageBeginMessage(PageGeometry{}, page_number++, base, id_, 0);
        page->set_file_name(file);
        send_aux(page);
        // The spool file is left to store_original, so a list that contains it does not store it
        // twice.
        if (archive_usable() && file != spool_path_ && archive_->get_option2())
            store(file, CJobArchive::intermediate_file);
        send_aux(new PageEndMessage(id_));
    }
    // Closing comes first, so the archive's directories are dealt with before the job's end is
    // announced.
    close_archive(false);
    send_aux(new JobEndMessage(id_));
}

void CJobArchiveWriter::handle_message(Message* message) {
    if (dynamic_cast<StopMessage*>(message) != nullptr)
        close_archive(true);
    else if (dynamic_cast<JobEndMessage*>(message) != nullptr)
        close_archive(false);
    StdPoG::handle_message(message);
}

void CJobArchiveWriter::store_original() {
    // add_file fails on an empty file, so the size test spares the job a needless warning.
    if (archive_usable() && archive_->get_option1() && get_file_size(spool_path_) > 0)
        store(spool_path_, CJobArchive::original_document);
}

void CJobArchiveWriter::store(const std::wstring& path, uint32_t kind) {
    if (!archive_->add_file(path, kind, this))
        send(new AddJobWarningMessage(archive_->get_error_text(), job_id_, server_origin));
}

void CJobArchiveWriter::send_aux(Message* message) {
    if (IMessageDest* aux = aux_destination_.get())
        aux->put(message);
    else
        delete message;
}

void CJobArchiveWriter::close_archive(bool remove) {
    // A stop arriving after the job's end finds the archive closed and returns here, leaving the
    // finished file in place.
    if (archive_ == nullptr || !archive_->is_open())
        return;
    // Taken before close, because the container forgets its path when it closes.
    const std::wstring path = archive_->get_path();
    archive_->close();
    if (remove && file_exists(path))
        delete_file(path);
}
