#pragma once
// The process face of a plug-in's host object: the platform's one process
// start. No state of its own; any thread; nothing throws.

#include "core/contract/IHvProcessServices.h"

class HvProcessServices : public IHvProcessServices {
public:
    int32_t StartProgram(const HvProgramStart* start, int32_t* error) override;

protected:
    ~HvProcessServices() = default;
};
