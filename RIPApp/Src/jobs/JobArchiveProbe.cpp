/*
 * Lets the job archive reader open the file and looks at its first directory; an osl_exception on
 * the way counts as a no.
 */
#include "jobs/JobArchiveProbe.h"

#include "foundation/osl_exception.h"
#include "jobs/CJobArchiveSyntax.h"
#include "jobs/JobArchiveTags_private.h"

using namespace job_archive_tags;

bool opens_as_job_archive(const std::wstring& path) {
    try {
        CJobArchiveSyntax archive;
        archive.open(path, true);
        CJobArchiveSyntax::CDirectory* job = archive.first_directory();
        // Versions 0 and 1 pass; the record is counted, not decoded.
        return job->get_u32(tag_version) < 2 && job->get_count(tag_job_record) != 0;
    } catch (const osl_exception&) {
        return false;
    }
}
