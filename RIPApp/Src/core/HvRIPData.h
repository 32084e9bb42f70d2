#pragma once
// HvRIPData: the base of the server's per-job data of an input type, an
// IHvRIPData that knows its owning type. Concrete data classes are made as
// HvObject<...>: one reference for the creator, deleted at the last release.
// The type is not reference counted: types outlive their data.

#include "core/contract/IHvRIPData.h"

class RIPType;

class HvRIPData : public IHvRIPData {
public:
    explicit HvRIPData(RIPType* type) : type_(type) {}

    // "IHvUnknown" (the server's own constant) and "IHvRIPData".
    void* find_interface(const char* const& name);

    // The owning type's name.
    const wchar_t* GetTypeName() override;

    RIPType* get_type() const { return type_; }

protected:
    ~HvRIPData() override = default;

private:
    RIPType* const type_;
};
