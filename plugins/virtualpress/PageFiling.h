#pragma once
// Where a printed page goes: written first under a dot name of its own in the
// output folder (out of a viewer's way until it is whole, and never one that
// another press sharing the folder writes), flushed to disk, then moved to
// the first free name of the job's page, "Job 00000012 page 001.tif" (with
// its side for a two-sided job, "Job 00000012 page 002 back.tif"), then
// " (2)", " (3)", ... for further copies; never over an existing file. The
// folder is flushed after the move, so that after a power cut the page is
// either there whole or not there at all. The platform's atomic save does
// all of it.

#include "platform/AtomicSave.h"

#include <cstdint>
#include <string>

namespace virtual_press {

// One page's file from its creation until it is filed. One thread at a time.
class PageFile {
public:
    // Creates a new empty file in folder, ".Job 00000012 page 001.tif.<unique>",
    // a name no other press picks (whatever is planted there, a file or a
    // link, is removed first). Throws std::runtime_error with the reason
    // when it cannot.
    // side is "front", "back" or empty (one-sided).
    PageFile(const std::wstring& folder, int32_t job_id, int32_t page_number,
             const std::string& side = {});
    // Closes what is still held and removes the file unless it was filed.
    ~PageFile() = default;
    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;

    // A descriptor of the open file, handed over once to whoever writes the
    // file and closes it; -1 after.
    int take_descriptor();
    // The file's present path, UTF-8.
    const std::string& path() const { return path_; }

    // Flushes the finished file, which its writer has written and closed, to
    // disk, moves it to the job's page name and flushes the folder; its new
    // path. Throws std::runtime_error with the reason when it cannot be moved.
    std::wstring file();

private:
    std::string base_; // the page's name without ".tif", UTF-8
    std::string path_;
    platform::AtomicSave save_;
    bool taken_ = false;
};

} // namespace virtual_press
