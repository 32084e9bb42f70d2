#pragma once
// One configured input. Implemented by input-method plug-ins; its watcher
// runs on the plug-in's own thread.

#include "foundation/IHvUnknown.h"

#include <cstdint>

class IHvArchive;
class IHvPPDInfo;
class IHvPrinter;

class IHvInputMethod : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvInputMethod";
    static constexpr const char* interface_name = interface_name_text;

    virtual const wchar_t* GetName() = 0;
    virtual const wchar_t* GetDescription() = 0;
    virtual void SetName(const wchar_t* name) = 0;
    virtual void SetPrinter(IHvPrinter* printer, IHvPPDInfo* ppd) = 0;
    virtual bool IsValid() = 0;
    // 0 when the input is running.
    virtual int32_t Start() = 0;
    virtual void Stop() = 0;
    virtual void Close() = 0;
    // The streamed job with that id was stopped before its data ended.
    virtual void JobStopped(int32_t job_id) = 0;
    virtual void SaveSettings(IHvArchive& archive) = 0;

protected:
    ~IHvInputMethod() = default;
};
