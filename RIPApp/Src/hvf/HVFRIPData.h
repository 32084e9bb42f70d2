#pragma once
// HVFRIPData: the per-job data of an HVF file submitted as a job: kind 4, no
// settings of its own, and settings that come from the file and cannot be
// edited. Made as HvObject<HVFRIPData>; held by its job.

#include "core/StdRIPData.h"

class HVFRIPData : public StdRIPData {
public:
    static constexpr int32_t kind = 4;

    explicit HVFRIPData(RIPType* type) : StdRIPData(type, kind) {}

    bool HasFixedSettings() override { return true; }
    // Fills the new job's record and settings from its spooled file, the HVF
    // file (see HVFRIPData.cpp). A failure leaves the job's settings as they
    // were (its size fields may be set) and passes on.
    void ApplyToJob(Job& job) override;
    // The common restriction, then upright, at scale 1.0, not scaled to fit.
    void LimitSettings(JobSettings& settings) override;

protected:
    ~HVFRIPData() override = default;
};
