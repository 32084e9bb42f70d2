#pragma once
// A file-to-PostScript converter type: one object per "FileToPSType"
// registration. Implemented by converter plug-ins.

#include "foundation/IHvUnknown.h"

#include <cstdint>

class IHvArchive;

class IHvFileToPSType : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvFileToPSType";
    static constexpr const char* interface_name = interface_name_text;

    virtual const wchar_t* GetName() = 0;
    // Not called by the server.
    virtual void Reserved1() = 0;
    virtual bool Supports(int32_t what) = 0;
    // How well the file's first bytes match, 0 to 3; settings for the job go
    // into the archive.
    virtual int32_t Identify(const uint8_t* header, int32_t length, const wchar_t* path,
                             IHvArchive& settings) = 0;
    // A new IHvFileToPS object from its settings, with one reference for the
    // caller.
    virtual IHvUnknown* CreateConverter(IHvArchive& settings) = 0;
    virtual int32_t GetExtensionCount() = 0;
    virtual const wchar_t* GetExtension(int32_t i) = 0;
    virtual int32_t GetFileTypeCount() = 0;
    // A four-character code.
    virtual int32_t GetFileType(int32_t i) = 0;

protected:
    ~IHvFileToPSType() = default;
};
