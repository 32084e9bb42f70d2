#pragma once
// The order in which a job's pages are printed. The server's standard order
// implements it; printer plug-ins may offer their own.

#include "foundation/IHvUnknown.h"

#include <cstdint>

class IHvJobInfo;

class IHvPageOrder : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvPageOrder";
    static constexpr const char* interface_name = interface_name_text;

    // True when the job's pages need an order of their own.
    virtual bool NeedsPageCount(IHvJobInfo* job) = 0;
    // Starts the job's page sequence; answers as NeedsPageCount.
    virtual bool Begin(IHvJobInfo* job) = 0;
    // The next page number, -1 when the sequence ends.
    virtual int32_t Next() = 0;

protected:
    ~IHvPageOrder() = default;
};
