#pragma once
// The helper threads of the whole process: the threads started beside the
// stage threads to share one piece of work (a page's strips coded or packed
// at once, a page copied in slices, a raster converted in slices). However
// many such pieces run at once, in the server or in its plug-ins (which ask
// through the host's IHvProcessServices), the helpers in use stay within one
// budget: two cores fewer than the machine has, so that the interpreter and
// the stage threads keep theirs, and at least one.
//
// Whoever would start helpers asks for as many as it would use and starts
// as many as it got; the work it leaves is done by its own thread. A grant
// goes back when its helpers have ended. Any thread.

namespace platform {

// The budget's size, counted once per process.
unsigned helper_budget();
// Helpers granted and not yet given back.
unsigned helpers_in_use();

// Takes up to wanted helpers; how many it got (0 when none is left).
unsigned take_helpers(unsigned wanted);
void return_helpers(unsigned count);

// take_helpers for a scope: what it got goes back when it ends.
class HelperGrant {
public:
    explicit HelperGrant(unsigned wanted) : count_(take_helpers(wanted)) {}
    ~HelperGrant() { return_helpers(count_); }
    HelperGrant(const HelperGrant&) = delete;
    HelperGrant& operator=(const HelperGrant&) = delete;

    unsigned count() const { return count_; }

private:
    unsigned count_;
};

} // namespace platform
