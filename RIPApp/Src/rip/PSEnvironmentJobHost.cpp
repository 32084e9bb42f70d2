/*
 * Equips a job from the environment's shared objects: it builds the page device, wires a frame or
 * band output, makes the colour object and routes interpreter errors to the job. whole_page_fits
 * reads the memory object's mode, while make_output follows the frame argument it is given and
 * does not check that mode itself. attach_job puts the relay between the shared text output and
 * the job's handler.
 */
#include "rip/PSEnvironmentJobHost.h"

#include "core/HalvionPrefs.h"
#include "core/contract/IHvPostScriptRIP.h"
#include "foundation/HvObject.h"
#include "rip/JobPageDevice.h"
#include "rip/PSEnvironment.h"
#include "rip/RIPPSColor.h"
#include "rip/StdPSBandOutput.h"
#include "rip/StdPSFrameOutput.h"

namespace {

template <class T>
InterfacePtr<HvObject<T>> make() {
    return InterfacePtr<HvObject<T>>(new HvObject<T>(), false);
}

// What the output hands StartJob and the processor fills from the job's comments.
template <class T>
PSJobHost::Output output_of(const InterfacePtr<HvObject<T>>& output) {
    // Both members refer to the same output object through two of its bases, so names pushed on
    // the queue reach the very output given to StartJob.
    return {InterfacePtr<IHvUnknown>(static_cast<IHvPSImageOutput*>(output.get())),
            InterfacePtr<ISeparationsQueue>(static_cast<ISeparationsQueue*>(output.get()))};
}

} // namespace

InterfacePtr<IHvPSPageDevice>
PSEnvironmentJobHost::make_page_device(IHvPostScriptRIP& rip, IHvJobInfo& job,
                                       ControlScalePageSetup* control_scales) {
    JobPageDeviceSources sources;
    // Without preferences these two fields keep the values JobPageDeviceSources starts with.
    if (the_prefs != nullptr) {
        sources.auto_convert = the_prefs->get_auto_convert();
        sources.job_slug_setup = the_prefs->get_job_slug_setup();
    }
    sources.rgb_spaces = &environment_.command();
    sources.control_scales = control_scales;
    InterfacePtr<IHvPSPageDevice> interpreter_device(rip.GetPageDevice(), false);
    InterfacePtr<HvObject<PSPageDevice>> device =
        make_job_page_device(std::move(interpreter_device), job, sources);
    return InterfacePtr<IHvPSPageDevice>(device.get());
}

bool PSEnvironmentJobHost::whole_page_fits() {
    return environment_.memory().is_frame_mode();
}

PSJobHost::Output PSEnvironmentJobHost::make_output(bool frame, IHvPSPageDevice&, uint32_t stage_id,
                                                    InterfacePtr<IMessageDest> downstream,
                                                    InterfacePtr<IMessageDest> reports,
                                                    IHvUnknown& progress) {
    if (frame) {
        auto output = make<StdPSFrameOutput>();
        output->set_sender_id(stage_id);
        output->set_destinations(std::move(downstream), std::move(reports));
        // The one progress argument is asked for the interface that fits the output:
        // IHvFrameProgress here, IHvBandProgress for bands.
        output->set_progress(InterfacePtr<IHvUnknown>(&progress).query<IHvFrameProgress>());
        // A frame still unreleased when the wait runs out is waited for as
        // long as a pipeline holds the frame area; once none does, nothing
        // will release it and the page fails rather than hang the job.
        StdPSMemory& memory = environment_.memory();
        // The lambda keeps a plain reference to the environment's memory object, so it must not be
        // called once the environment is gone.
        output->set_stop_check([&memory] { return !memory.is_frame_area_busy(); });
        return output_of(output);
    }
    auto output = make<StdPSBandOutput>();
    output->set_sender_id(stage_id);
    output->set_destinations(std::move(downstream), std::move(reports));
    output->set_progress(InterfacePtr<IHvUnknown>(&progress).query<IHvBandProgress>());
    return output_of(output);
}

InterfacePtr<IHvPSColor> PSEnvironmentJobHost::make_colour(IHvJobInfo&, IHvPSPageDevice&) {
    auto colour = make<RIPPSColor>();
    return InterfacePtr<IHvPSColor>(colour.get());
}

void PSEnvironmentJobHost::attach_job(IPSErrorHandler* handler, int32_t job_id) {
    // The relay uses job_ without a null check, so when a job attaches, its handler is stored
    // before the text output can call the relay.
    relay_.job_ = handler;
    environment_.text_out().set_error_handler(handler != nullptr ? &relay_ : nullptr);
    if (handler != nullptr)
        environment_.command().set_job_id(job_id);
}
