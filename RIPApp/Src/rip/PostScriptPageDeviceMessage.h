#pragma once
// The interpreter has set up its page device for the job: the pipeline builds
// the raster stages behind the processor from it. Holds a reference to the
// page device until it is deleted.

#include "core/contract/IHvPSPageDevice.h"
#include "foundation/InterfacePtr.h"
#include "foundation/Message.h"

class PostScriptPageDeviceMessage : public Message {
public:
    PostScriptPageDeviceMessage(uint32_t sender_id, IHvPSPageDevice* page_device, bool frame_output,
                                bool frame_buffer_wanted)
        : Message(sender_id), page_device_(page_device), frame_output_(frame_output),
          frame_buffer_wanted_(frame_buffer_wanted) {}

    IHvPSPageDevice* get_page_device() const { return page_device_.get(); }
    // The interpreter delivers whole frames rather than bands.
    bool is_frame_output() const { return frame_output_; }
    bool wants_frame_buffer() const { return frame_buffer_wanted_; }

private:
    InterfacePtr<IHvPSPageDevice> page_device_;
    bool frame_output_;
    bool frame_buffer_wanted_;
};
