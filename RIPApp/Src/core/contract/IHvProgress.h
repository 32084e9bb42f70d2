#pragma once
// Progress of one page as a printer plug-in reports it. Implemented by the
// server's page sender. The one interface without the IHvUnknown operations.

#include <cstdint>

class IHvProgress {
public:
    virtual void SetRange(int32_t total) = 0;
    virtual void SetPosition(int32_t done) = 0;

protected:
    ~IHvProgress() = default;
};
