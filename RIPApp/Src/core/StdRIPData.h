#pragma once
// StdRIPData: the per-job data of the built-in input types: a kind, stored
// after a version word; no converter; the common restriction of settings.

#include "core/HvRIPData.h"

#include <cstdint>

class StdRIPData : public HvRIPData {
public:
    StdRIPData(RIPType* type, int32_t kind) : HvRIPData(type), kind_(kind) {}

    // An integer (the version, not looked at), then the kind.
    void ReadSettings(IHvArchive& archive) override;
    // The integer 1, then the kind.
    void WriteSettings(IHvArchive& archive) override;
    int32_t GetKind() override { return kind_; }
    InterfacePtr<IHvUnknown> GetConverter() override { return {}; }
    void SetConverter(InterfacePtr<IHvUnknown> converter) override { converter.release(); }
    // Anti-aliasing, rotation and scale-to-fit as the owning type allows them.
    void LimitSettings(JobSettings& settings) override;

protected:
    ~StdRIPData() override = default;

private:
    int32_t kind_;
};
