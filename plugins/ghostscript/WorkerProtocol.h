#pragma once
// The messages between the interpreter plug-in and its Ghostscript worker
// process, over a stream socket: a 4-byte kind, a 4-byte length and the
// payload, in the byte order of the machine (both ends are built together).
//
// The plug-in sends one request at a time and reads until the worker's
// `done` for it; in between the worker may send text, log and page notices
// and a page-marks request, and the plug-in answers the last two before the
// worker goes on. Neither end keeps state about the other beyond that.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gs_worker {

enum class Kind : uint32_t {
    // plug-in to worker
    run = 1,         // a whole PostScript text, run on its own
    begin_job = 2,   // opens a job; payload: the PostScript that sets it up
    job_data = 3,    // more of the job's current piece of input
    end_job = 4,     // ends the current piece and the job
    page_taken = 5,  // the page of the last `page` is delivered
    marks = 6,       // payload: PostScript for the page being marked
    end_input = 7,   // ends the current piece of input, as at end of file
    // worker to plug-in
    text = 20,       // the interpreter's standard output
    log = 21,        // the interpreter's error output
    page = 22,       // payload: PageNotice
    marks_wanted = 23,
    done = 24,       // payload: the interpreter's int32 result
};

// A rendered page: the worker's raster lies in the shared raster file at
// offset, planes one after another plane_bytes apart (planar) or one
// interleaved plane.
struct PageNotice {
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;     // bytes from one row of a plane to the next
    int32_t channels = 0;   // 1 grey, 4 CMYK
    int32_t planar = 0;
    int32_t reserved = 0;
    uint64_t offset = 0;
    uint64_t plane_bytes = 0;
};

struct Message {
    Kind kind{};
    std::string payload;
};

// The largest payload either end accepts; a longer one means the peer is
// broken.
inline constexpr uint32_t max_payload = 16u << 20;

// False when the peer has gone.
bool send_message(int socket, Kind kind, std::string_view payload = {});
// Nothing when the peer has gone or sent a message out of bounds.
std::optional<Message> receive_message(int socket);

std::string encode_int(int32_t value);
int32_t decode_int(const std::string& payload);

} // namespace gs_worker
