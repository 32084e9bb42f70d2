#pragma once
// PSJobHost: what the PostScript processor asks of the interpreter's
// environment for one job: the page device built from the job's settings,
// the band or frame output, and the colour set-up, and the job's hold on the
// environment's shared text output (its error handler) and command object
// (its job id). The environment makes it known once it exists and takes it
// back before it goes; the processor fails its job while there is none.
//
// Called on the processor's stage thread; one job at a time.

#include "core/contract/IHvPSColor.h"
#include "core/contract/IHvPSPageDevice.h"
#include "foundation/IMessageDest.h"
#include "foundation/InterfacePtr.h"
#include "rip/StdPSTextOut.h"
#include "rip/marks/SeparationsQueue.h"

#include <cstdint>

class ControlScalePageSetup;
class IHvJobInfo;
class IHvPostScriptRIP;
class IHvUnknown;

// Interpreter errors reported on the shared text output while a job runs.
using IPSErrorHandler = StdPSTextOut::IPSErrorHandler;

class PSJobHost {
public:
    struct Output {
        InterfacePtr<IHvUnknown> output; // what StartJob is given
        InterfacePtr<ISeparationsQueue> queue;
    };

    // The interpreter's page device set up from the job; the job slug's
    // texts go to the job's control-scale page setup, when there is one.
    virtual InterfacePtr<IHvPSPageDevice>
    make_page_device(IHvPostScriptRIP& rip, IHvJobInfo& job,
                     ControlScalePageSetup* control_scales) = 0;
    // The interpreter's memory holds a whole page (its frame mode).
    virtual bool whole_page_fits() = 0;
    // A frame output or a band output, which reports its pages on progress
    // (IHvFrameProgress or IHvBandProgress).
    virtual Output make_output(bool frame, IHvPSPageDevice& page_device, uint32_t stage_id,
                               InterfacePtr<IMessageDest> downstream,
                               InterfacePtr<IMessageDest> reports, IHvUnknown& progress) = 0;
    virtual InterfacePtr<IHvPSColor> make_colour(IHvJobInfo& job, IHvPSPageDevice& page_device) = 0;
    // The job's error handler and id on the shared objects; a null handler
    // lets go.
    virtual void attach_job(IPSErrorHandler* handler, int32_t job_id) = 0;

protected:
    ~PSJobHost() = default;
};

// Null takes it back.
void set_ps_job_host(PSJobHost* host);
PSJobHost* get_ps_job_host();
