#pragma once
// Files anywhere, moved through the server's own file layer, so that the
// share modes of the files the server holds open hold for its plug-ins too:
// one table of open files per process. Implemented by the server; callable
// from any thread; nothing here throws.

#include "foundation/IHvUnknown.h"

#include <cstdint>

class IHvFileServices : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvFileServices";
    static constexpr const char* interface_name = interface_name_text;

    // Moves or renames a file or folder, never over an existing one (183); a
    // file moves across file systems by copying. 0, or the Win32 error code
    // of the failure: 32 when the file is held open without delete sharing,
    // 87 for a null name.
    virtual uint32_t MoveFile(const wchar_t* from, const wchar_t* to) = 0;

protected:
    ~IHvFileServices() = default;
};
