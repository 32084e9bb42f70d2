#pragma once
// StdPageOrder: the server's own order of a job's pages, used when the
// printer plug-in offers none. Begun once per job from the job's copies,
// collate and reverse-order settings, then asked for page numbers until it
// answers -1:
//   neither flag      each page copies times, first to last (1, 1, 2, 2, ...)
//   collate           the whole job copies times, first to last
//   reverse           each page copies times, last to first
//   collate, reverse  the whole job copies times, last to first
// Without a need for the page count (neither reverse nor collated copies)
// the sequence runs on until the caller has no more pages.
//
// Made as HvObject<StdPageOrder>; used by one thread at a time.

#include "core/contract/IHvPageOrder.h"

#include <cstdint>

class StdPageOrder : public IHvPageOrder {
public:
    bool NeedsPageCount(IHvJobInfo* job) override;
    // Answers as NeedsPageCount.
    bool Begin(IHvJobInfo* job) override;
    // Once -1, always -1 until the next Begin.
    int32_t Next() override;

    // "IHvUnknown" and "IHvPageOrder".
    void* find_interface(const char* const& name);

protected:
    virtual ~StdPageOrder() = default;

private:
    bool collate_ = false;
    bool reverse_ = false;
    int32_t copies_ = 1;
    int32_t pages_ = 1;
    int32_t page_ = -1;
    int32_t copy_ = -1;
};
