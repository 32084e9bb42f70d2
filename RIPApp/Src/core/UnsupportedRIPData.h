#pragma once
// UnsupportedRIPData: the per-job data of the unsupported-format type: kind 0,
// its settings free to edit, a further integer after the common stored form.

#include "core/StdRIPData.h"

class UnsupportedRIPData : public StdRIPData {
public:
    explicit UnsupportedRIPData(RIPType* type) : StdRIPData(type, 0) {}

    // As StdRIPData, then one more integer, not looked at.
    void ReadSettings(IHvArchive& archive) override;
    // As StdRIPData, then the integer 1.
    void WriteSettings(IHvArchive& archive) override;
    bool HasFixedSettings() override { return false; }
    void ApplyToJob(Job&) override {}

protected:
    ~UnsupportedRIPData() override = default;
};
