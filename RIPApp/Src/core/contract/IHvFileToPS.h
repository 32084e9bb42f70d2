#pragma once
// The converter of one job. Implemented by converter plug-ins; Convert runs
// on the pipeline's thread.

#include "foundation/IHvUnknown.h"

#include <cstdint>

class IHvArchive;
class IHvJobInfo;
class IHvSendData;

class IHvFileToPS : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvFileToPS";
    static constexpr const char* interface_name = interface_name_text;

    // Writes the whole PostScript job into data and ends it with EndData,
    // Cancel or Abort. printer is the printer information object.
    virtual void Convert(IHvSendData* data, IHvJobInfo* job, IHvUnknown* printer) = 0;
    // Not called by the server.
    virtual void Reserved1() = 0;
    virtual void Reserved2() = 0;
    virtual void SaveSettings(IHvArchive& archive) = 0;
    virtual int32_t GetIntValue(int32_t id) = 0;
    virtual const wchar_t* GetStringValue(int32_t id) = 0;
    // Not called by the server.
    virtual void Reserved3() = 0;
    virtual int64_t GetDataSize() = 0;
    // Inches.
    virtual void GetCustomPageSize(double* width, double* height) = 0;
    virtual void GetPixelSize(int32_t* width, int32_t* height) = 0;

protected:
    ~IHvFileToPS() = default;
};
