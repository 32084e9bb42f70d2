#pragma once
// The IHvUnknown face that the server's archives share: they are not
// reference counted, answer no interface query and cannot be copied. An
// archive lives as long as the code that made it keeps it.

#include "foundation/IHvArchive.h"

class UncountedArchive : public IHvArchive {
public:
    void* QueryInterface(const char* const&) override { return nullptr; }
    void AddRef() override {}
    void Release() override {}

protected:
    UncountedArchive() = default;
    ~UncountedArchive() = default;
    UncountedArchive(const UncountedArchive&) = delete;
    UncountedArchive& operator=(const UncountedArchive&) = delete;
};
