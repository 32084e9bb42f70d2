#pragma once
// The job archive a job is stored in while it prints, when its settings ask
// for one: "<document file name> - <job id, 8 digits>.hva" in the archive
// folder the settings name.

#include <memory>
#include <string>

class CJobArchive;
class Job;

// The archive's path. The document's file name is taken after its last
// separator ("/" or "\"), with the characters a file name may not hold
// repaired, and the name is cut to 259 characters before the extension.
std::wstring print_archive_path(const Job& job);

// The archive made for writing the job with the two content flags (the
// original document, the RIP'ed pages). One that is not ready adds its path
// to the job's warnings; it is handed over all the same, so that printing
// goes on.
std::unique_ptr<CJobArchive> open_print_archive(Job& job, bool include_original,
                                                bool include_intermediate);
