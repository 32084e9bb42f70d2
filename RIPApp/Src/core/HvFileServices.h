#pragma once
// The file-services face of a plug-in's host object: the platform's file
// operations, with the process's one share table. No state of its own; any
// thread; nothing throws.

#include "core/contract/IHvFileServices.h"

class HvFileServices : public IHvFileServices {
public:
    uint32_t MoveFile(const wchar_t* from, const wchar_t* to) override;

protected:
    ~HvFileServices() = default;
};
