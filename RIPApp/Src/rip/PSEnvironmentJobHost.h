#pragma once
// The interpreter environment's side of a job (PSJobHost): the job's page
// device built over a copy of the interpreter's own, the band or frame
// output over the processor's destinations, the job's colour set-up, and the
// job's hold on the environment's shared text output and command object.
//
// One for the environment, made and made known (set_ps_job_host) with it and
// taken back before it goes. Called on the processor's stage thread, one job
// at a time.

#include "rip/PSJobHost.h"
#include "rip/StdPSTextOut.h"

class PSEnvironment;

class PSEnvironmentJobHost final : public PSJobHost {
public:
    // The environment outlives this object: it owns it.
    explicit PSEnvironmentJobHost(PSEnvironment& environment) : environment_(environment) {}

    PSEnvironmentJobHost(const PSEnvironmentJobHost&) = delete;
    PSEnvironmentJobHost& operator=(const PSEnvironmentJobHost&) = delete;

    InterfacePtr<IHvPSPageDevice> make_page_device(IHvPostScriptRIP& rip, IHvJobInfo& job,
                                                   ControlScalePageSetup* control_scales) override;
    bool whole_page_fits() override;
    Output make_output(bool frame, IHvPSPageDevice& page_device, uint32_t stage_id,
                       InterfacePtr<IMessageDest> downstream, InterfacePtr<IMessageDest> reports,
                       IHvUnknown& progress) override;
    InterfacePtr<IHvPSColor> make_colour(IHvJobInfo& job, IHvPSPageDevice& page_device) override;
    // The command object keeps the last job's id when the job lets go.
    void attach_job(IPSErrorHandler* handler, int32_t job_id) override;

private:
    // The text output's listener, passing the job's errors on.
    class ErrorRelay final : public StdPSTextOut::IPSErrorHandler {
    public:
        void OnError(const std::string& text) override { job_->OnError(text.c_str()); }
        void OnInterrupt() override { job_->OnInterrupt(); }

        ::IPSErrorHandler* job_ = nullptr;
    };

    PSEnvironment& environment_;
    ErrorRelay relay_;
};
