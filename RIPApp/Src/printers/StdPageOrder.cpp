/*
 * Deals out a job's page numbers one print at a time, in the order its collate and reverse
 * settings ask for. Begin must run first: it copies the settings and places page_ and copy_ one
 * step before the first print. Next then advances and returns the page, or -1 at the end and on
 * later calls. For 3 pages and 2 copies, collated gives 1 2 3 1 2 3, and reversed without
 * collating gives 3 3 2 2 1 1.
 */
#include "printers/StdPageOrder.h"

#include "core/contract/IHvJobInfo.h"
#include "foundation/HvObject.h"

#include <algorithm>
#include <limits>

void* StdPageOrder::find_interface(const char* const& name) {
    // The result is a void pointer, so the cast fixes which base it points to.
    if (is_unknown_interface(name) || names_interface(name, IHvPageOrder::interface_name))
        return static_cast<IHvPageOrder*>(this);
    return nullptr;
}

bool StdPageOrder::NeedsPageCount(IHvJobInfo* job) {
    if (job->GetReverseOrder())
        return true;
    return job->GetCollate() && job->GetCopies() > 1;
}

bool StdPageOrder::Begin(IHvJobInfo* job) {
    collate_ = job->GetCollate();
    reverse_ = job->GetReverseOrder();
    pages_ = job->GetPageCount();
    // A job asks for at least one print of each page; fewer would skip the
    // first page (or the last, in reverse).
    copies_ = std::max(job->GetCopies(), 1);
    const bool needs_count = NeedsPageCount(job);
    // Without a needed count, Next has no practical end and counts upwards until the caller stops
    // asking.
    if (!needs_count)
        pages_ = std::numeric_limits<int32_t>::max();
    if (collate_ && reverse_) {
        // Reverse order always needs the count, so the largest int set above never meets this + 1.
        page_ = pages_ + 1;
        copy_ = 1;
    } else if (collate_) {
        page_ = 0;
        copy_ = 1;
    } else if (reverse_) {
        page_ = pages_;
        copy_ = 0;
    } else {
        page_ = 1;
        copy_ = 0;
    }
    return needs_count;
}

int32_t StdPageOrder::Next() {
    if (page_ == -1)
        return -1;
    if (collate_ && reverse_) {
        if (page_ > 1) {
            --page_;
        } else {
            page_ = pages_;
            ++copy_;
        }
        if (copy_ > copies_)
            page_ = -1;
    } else if (collate_) {
        if (page_ < pages_) {
            ++page_;
        } else {
            page_ = 1;
            ++copy_;
        }
        if (copy_ > copies_)
            page_ = -1;
    } else if (reverse_) {
        if (copy_ < copies_) {
            ++copy_;
        } else {
            copy_ = 1;
            --page_;
        }
        if (page_ <= 0)
            page_ = -1;
    } else {
        if (copy_ < copies_) {
            ++copy_;
        } else {
            copy_ = 1;
            // Checked before the step: pages may be the largest int.
            page_ = page_ < pages_ ? page_ + 1 : -1;
        }
    }
    return page_;
}
