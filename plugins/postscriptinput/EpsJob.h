#pragma once
// An EPS file dropped in as a job: a picture for placing, which need not end
// its page. The job is the picture placed on a page of its own, inside the
// start-up file's Tz_BeginEPSF and Tz_EndEPSF (its own save level, showpage
// made harmless) and then shown once, so it prints one page whether or not
// it calls showpage itself.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace postscript_input {

// Stored in the job's settings block: the kind decides whether the job is
// read as it is or placed.
enum class PostScriptKind : int32_t { plain = 0, eps = 1, dos_eps = 2 };

// From the file's first bytes: the DOS EPS binary header, a first line that
// begins with "%!" and names "EPSF-", or plain PostScript.
PostScriptKind postscript_kind(std::string_view header);

struct ByteRange {
    uint64_t offset = 0, length = 0;
    bool operator==(const ByteRange&) const = default;
};

// Where the file's PostScript lies: all of it, or for the DOS form the
// section its header (the file's first bytes) points to; none when that
// section lies outside the file.
std::optional<ByteRange> eps_postscript(std::string_view header, uint64_t file_size,
                                        PostScriptKind kind);

// The picture's extent, points, from its first "%%BoundingBox:" comment.
struct BoundingBox {
    double left = 0, bottom = 0, right = 0, top = 0;
    double width() const { return right - left; }
    double height() const { return top - bottom; }
    bool operator==(const BoundingBox&) const = default;
};

// The bounding box the comments at the start of text give; none when the
// first one is absent, deferred to the trailer ("(atend)"), unreadable or
// empty.
std::optional<BoundingBox> eps_bounding_box(std::string_view text);

// The one-page job that shows the picture: this head, the picture, the tail.
// A picture with a bounding box is a page of that size with its box's
// corner at the page's, which the interpreter places on the media as the
// job's rotation and scale say; one without is drawn where its coordinates
// put it.
std::string placed_eps_head(std::string_view title, const std::optional<BoundingBox>& box);
std::string_view placed_eps_tail();

} // namespace postscript_input
