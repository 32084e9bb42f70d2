#include "engine/PrintArchive.h"

#include "foundation/FileNames.h"
#include "foundation/PathNames.h"
#include "jobs/CJobArchive.h"
#include "jobs/Job.h"

#include <fmt/printf.h>
#include <fmt/xchar.h>

namespace {

// The longest file name the archive folder takes, without the extension.
constexpr size_t archive_name_capacity = 259;

} // namespace

std::wstring print_archive_path(const Job& job) {
    // Either separator ends the folder part: the path may come from another system.
    std::wstring document = get_last_component(job.document_path);
    replace_illegal_name_chars(document);
    std::wstring name = fmt::sprintf(L"%s - %8.8d", document, job.id);
    if (name.size() > archive_name_capacity)
        name.resize(archive_name_capacity);
    return make_path(job.settings.archive_path, name, L"hva");
}

std::unique_ptr<CJobArchive> open_print_archive(Job& job, bool include_original,
                                                bool include_intermediate) {
    auto archive = std::make_unique<CJobArchive>(print_archive_path(job), job, include_original,
                                                 include_intermediate);
    if (!archive->is_open() || !archive->is_ok())
        job.add_note(archive->get_path());
    return archive;
}
