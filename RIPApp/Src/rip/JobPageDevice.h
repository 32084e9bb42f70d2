#pragma once
// The build of a job's page device: a copy of the interpreter's own page
// device with the properties that the job's settings and its printer type's
// PPD decide written over it. Runs on the processor's thread before the job
// starts.

#include "core/contract/IHvJobInfo.h"
#include "foundation/HvObject.h"
#include "foundation/InterfacePtr.h"
#include "rip/PSPageDevice.h"

#include <cstdint>

class ControlScalePageSetup;
class StdPSCommand;

// What the build takes besides the job.
struct JobPageDeviceSources {
    // The processor's copies of the preferences AutoConvert and JobSlugSetup.
    int32_t auto_convert = 0;
    int32_t job_slug_setup = 0;
    // The RGB spaces the interpreter defined; the environment's when null.
    const StdPSCommand* rgb_spaces = nullptr;
    // The job's control-scale page setup, whose slug texts are filled from
    // the job when the job slug is on; none when null.
    ControlScalePageSetup* control_scales = nullptr;
};

// interpreter_device may be null (the build then starts from the defaults).
InterfacePtr<HvObject<PSPageDevice>>
make_job_page_device(InterfacePtr<IHvPSPageDevice> interpreter_device, IHvJobInfo& job,
                     const JobPageDeviceSources& sources);
