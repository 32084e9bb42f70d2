#pragma once
// Whether a job's DSC comments declare spot colours: a
// "%%DocumentCustomColors:" line naming a colour, or its "%%+" continuation
// doing so. The header holds it, ahead of the pages, so a job whose first
// spot comes on a later page is known to need separations from its start.
// "(atend)" names none: the trailer comes too late to help.
//
// Lines end with CR, LF or both. The input is fed as it arrives, in pieces
// that may cut a line anywhere.
// One job's input; one thread.

#include <string>
#include <string_view>

namespace gs_rip {

class DeclaredSpotColours {
public:
    // Feeds the next piece of the job's input; true once a declaration has
    // been seen in what was fed so far.
    bool scan(std::string_view input);
    bool declared() const { return declared_; }

private:
    void take_line(std::string_view line);

    // The line the last piece ended inside, held to what a comment needs.
    std::string line_;
    // The last whole line was the comment, with no colour named yet.
    bool continuing_ = false;
    // The last line ended with a CR, which an LF may follow.
    bool after_cr_ = false;
    bool declared_ = false;
};

} // namespace gs_rip
