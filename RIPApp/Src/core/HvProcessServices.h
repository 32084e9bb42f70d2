#pragma once
// The process face of a plug-in's host object: the platform's one process
// start and the process's helper budget. No state of its own; any thread;
// nothing throws.

#include "core/contract/IHvProcessServices.h"

class HvProcessServices : public IHvProcessServices {
public:
    int32_t StartProgram(const HvProgramStart* start, int32_t* error) override;
    int32_t TakeHelpers(int32_t wanted) override;
    void ReturnHelpers(int32_t count) override;

protected:
    ~HvProcessServices() = default;
};
