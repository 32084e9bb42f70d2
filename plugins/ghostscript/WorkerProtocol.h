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
#include <utility>

namespace gs_worker {

enum class Kind : uint32_t {
    // plug-in to worker
    run = 1,        // a whole PostScript text, run on its own
    begin_job = 2,  // opens a job; payload: the PostScript that sets it up
    job_data = 3,   // more of the job's current piece of input
    end_job = 4,    // ends the current piece and the job
    page_taken = 5, // the page of the last `page` is delivered
    marks = 6,      // payload: PostScript for the page being marked
    end_input = 7,  // ends the current piece of input, as at end of file
    // The job's input so far is kept: a first page that uses spot colours
    // may be drawn again as separations (see separations_wanted).
    replayable = 8,
    not_replayable = 9,
    // The job's comments declare spot colours: its first page is to be drawn
    // again as separations, as if it used them itself.
    spots_declared = 10,
    // worker to plug-in
    text = 20, // the interpreter's standard output
    log = 21,  // the interpreter's error output
    page = 22, // payload: PageNotice
    marks_wanted = 23,
    done = 24, // payload: the interpreter's int32 result
    // payload: the names of the page's colourants, each ended by a NUL, in
    // the order of its planes; sent just before the page of separations
    colourants = 25,
    // The job's first page uses spot colours (or the job asked for
    // separations) and the job is replayable: the worker leaves without
    // delivering it, to be started again drawing separations.
    separations_wanted = 26,
};

// The most planes of a page of separations: the process colours and up to
// four spot colours; further spots are drawn through their alternates.
inline constexpr int32_t most_colourants = 8;

// A rendered page: the worker's raster lies in the shared raster file at
// offset, planes one after another plane_bytes apart (planar) or one
// interleaved plane, drawn at the resolution the page's device had.
struct PageNotice {
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;   // bytes from one row of a plane to the next
    int32_t channels = 0; // 1 grey, 4 CMYK, or the colourants of separations
    int32_t planar = 0;
    // The /MediaPosition of the page device the page was drawn with, which
    // a tray's PPD code sets; -1 when it has none.
    int32_t media_position = -1;
    uint64_t offset = 0;
    uint64_t plane_bytes = 0;
    double x_dpi = 0;
    double y_dpi = 0;
    // The page size the document asked for, points, which the page was
    // placed from; 0 0 when it asked none.
    double document_width = 0;
    double document_height = 0;
};

// The largest page either end renders, whoever set its page device: the
// host for a job, or the job itself. A page device past them would make the
// worker allocate without bound.
inline constexpr double largest_side_points = 200 * 72.0;
inline constexpr double largest_resolution = 10000;
inline constexpr uint64_t largest_page_bytes = uint64_t(8) << 30;

// Why a page of the size (points) at the resolution (dpi) with the raster
// bytes is not rendered, in words for the job's report; empty when it is
// within the limits. Not a number counts as past them.
std::string page_limit_breach(double width, double height, double x_dpi, double y_dpi,
                              double raster_bytes);

// The shared raster file: memory the worker draws pages into and the plug-in
// maps. It is sealed against shrinking, so that nothing the worker does can
// cut it under a page the plug-in has mapped (which would be a SIGBUS in the
// server); -1 when it cannot be made.
int make_raster_file();

// Finds records "<marker><argument><end>" in a stream of text that arrives
// in pieces of any size: a record split between pieces is found whole, and
// text that may be the start of one is held back until the next piece shows
// whether it is. An argument longer than max_argument bytes makes no
// record: its text passes on as plain text. One thread.
class MarkerScanner {
public:
    static constexpr size_t max_argument = 32;

    MarkerScanner(std::string marker, std::string end)
        : marker_(std::move(marker)), end_(std::move(end)) {}

    // Calls text for each run of plain text and found with the argument of
    // each record, in their order in the stream.
    template <class Text, class Found>
    void scan(std::string_view piece, Text&& text, Found&& found) {
        std::string joined = std::exchange(held_, {});
        joined.append(piece);
        std::string_view rest(joined);
        for (size_t at; (at = rest.find(marker_)) != std::string_view::npos;) {
            const std::string_view after = rest.substr(at + marker_.size());
            const size_t reach = max_argument + end_.size();
            const size_t end = after.substr(0, reach).find(end_);
            if (end == std::string_view::npos && after.size() < reach) {
                // The record's end may come with the next piece.
                if (at > 0)
                    text(rest.substr(0, at));
                held_ = std::string(rest.substr(at));
                return;
            }
            if (end == std::string_view::npos) {
                text(rest.substr(0, at + marker_.size()));
                rest.remove_prefix(at + marker_.size());
                continue;
            }
            if (at > 0)
                text(rest.substr(0, at));
            found(after.substr(0, end));
            rest.remove_prefix(at + marker_.size() + end + end_.size());
        }
        const size_t keep = partial_marker_at_end(rest);
        if (rest.size() > keep)
            text(rest.substr(0, rest.size() - keep));
        held_ = std::string(rest.substr(rest.size() - keep));
    }
    // The text held back, given up: the stream has paused.
    std::string take_held() { return std::exchange(held_, {}); }

private:
    // How many bytes at the end of text could begin the marker.
    size_t partial_marker_at_end(std::string_view text) const;

    std::string marker_;
    std::string end_;
    std::string held_;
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
