#pragma once
// Where a printed page goes: written first under a dot name of its own in the
// output folder (out of a viewer's way until it is whole, and never one that
// another press sharing the folder writes), flushed to disk, then moved to
// the first free name of the job's page, "Job 00000012 page 001.tif" (with
// its side for a two-sided job, "Job 00000012 page 002 back.tif"), then
// " (2)", " (3)", ... for further copies; never over an existing file. The
// folder is flushed after the move, so that after a power cut the page is
// either there whole or not there at all.

#include <cstdint>
#include <string>

namespace virtual_press {

// One page's file from its creation until it is filed. One thread at a time.
class PageFile {
public:
    // Creates a new empty file in folder, ".Job 00000012 page 001.tif.<unique>",
    // refusing any name that exists (a file, or a link planted there). Throws
    // std::runtime_error with the reason when it cannot.
    // side is "front", "back" or empty (one-sided).
    PageFile(const std::wstring& folder, int32_t job_id, int32_t page_number,
             const std::string& side = {});
    // Closes what is still held and removes the file unless it was filed.
    ~PageFile();
    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;

    // The open descriptor, handed over once to whoever writes the file and
    // closes it; -1 after.
    int take_descriptor();
    // The file's present path, UTF-8.
    const std::string& path() const { return path_; }

    // Moves the finished file, which its writer has flushed to disk, to the
    // job's page name and flushes the folder; its new path. Throws
    // std::runtime_error with the reason when it cannot be moved.
    std::wstring file();

private:
    std::wstring folder_;
    int32_t job_id_;
    int32_t page_number_;
    std::wstring side_;
    std::string path_;
    int fd_ = -1;
    bool filed_ = false;
};

} // namespace virtual_press
