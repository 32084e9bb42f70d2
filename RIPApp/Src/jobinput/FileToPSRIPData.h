#pragma once
// FileToPSRIPData: the per-job data of a converter type, made as
// HvObject<FileToPSRIPData>. It holds the job's converter object (one
// reference), or none for a plain PostScript job. The converter is made once
// per job, when the file is identified or the job is read back, and shared
// with the converter stage while a conversion runs.
//
// Stored form: the integer 0 without converter; 1 and the converter's own
// settings with one.

#include "core/HvRIPData.h"
#include "core/contract/IHvFileToPS.h"

class FileToPSType;

class FileToPSRIPData : public HvRIPData {
public:
    explicit FileToPSRIPData(FileToPSType* type);

    void ReadSettings(IHvArchive& archive) override;
    void WriteSettings(IHvArchive& archive) override;
    // 4 without converter; else the converter's kind, 2 counting as 4.
    int32_t GetKind() override;
    bool HasFixedSettings() override { return false; }
    // Clears the profiles the data's kind does not use, then takes the page
    // size, page count and PPD choices the converter reports.
    void ApplyToJob(Job& job) override;
    void LimitSettings(JobSettings& settings) override;
    InterfacePtr<IHvUnknown> GetConverter() override;
    // Keeps the object's IHvFileToPS face; one that has none clears it.
    void SetConverter(InterfacePtr<IHvUnknown> converter) override;

protected:
    ~FileToPSRIPData() override = default;

private:
    FileToPSType* owner();
    void apply_ppd_choices(Job& job);

    InterfacePtr<IHvFileToPS> converter_;
};
