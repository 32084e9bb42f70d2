#pragma once
// The per-job data of an input type, saved and reloaded with the job.
// Implemented by the server's input types.

#include "foundation/IHvUnknown.h"
#include "foundation/InterfacePtr.h"

#include <cstdint>

class IHvArchive;
class Job;
class JobSettings;

class IHvRIPData : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvRIPData";
    static constexpr const char* interface_name = interface_name_text;

    virtual void ReadSettings(IHvArchive& archive) = 0;
    virtual void WriteSettings(IHvArchive& archive) = 0;
    // Copied into the job as its RIP kind.
    virtual int32_t GetKind() = 0;
    // The owning input type's name.
    virtual const wchar_t* GetTypeName() = 0;
    // True when the job's settings come from the data and cannot be edited.
    virtual bool HasFixedSettings() = 0;
    // Fills the job's settings from the data once, when the job is created.
    virtual void ApplyToJob(Job& job) = 0;
    // Restricts settings to what the input type allows.
    virtual void LimitSettings(JobSettings& settings) = 0;
    // The job's converter with a reference added; empty when there is none.
    virtual InterfacePtr<IHvUnknown> GetConverter() = 0;
    virtual void SetConverter(InterfacePtr<IHvUnknown> converter) = 0;

protected:
    virtual ~IHvRIPData() = default;
};
