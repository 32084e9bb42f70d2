#pragma once
// What the raster stage tests share: a stage started between an input and an
// output queue, the messages a page is made of, and the rows of the lines a
// stage sends.

#include "foundation/HvObject.h"
#include "foundation/ImageMessages.h"
#include "foundation/InterfacePtr.h"
#include "foundation/JobMessages.h"
#include "foundation/LineBands.h"
#include "foundation/MessageQueue.h"
#include "foundation/PageMessages.h"
#include "foundation/StageMessages.h"
#include "foundation/StdPoG.h"
#include "rip/raster/RasterRows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace raster_test {

using Image = std::vector<std::vector<uint8_t>>; // rows of samples
using Messages = std::vector<std::unique_ptr<Message>>;

constexpr uint32_t stage_id = 7;

// A stage of type T (made as HvObject<T>) running between two queues large
// enough that a test can put a whole job before reading anything.
template <class T>
class StageRun {
public:
    template <class... Args>
    explicit StageRun(Args&&... args)
        : stage_(new HvObject<T>(std::forward<Args>(args)...), false),
          input_(new HvObject<MessageQueue>(4096), false),
          output_(new HvObject<MessageQueue>(4096), false) {
        stage_->set_id(stage_id);
    }

    T& stage() { return *stage_.get(); }

    // Starts the stage. With to_pipeline it is wired as a pipeline wires its
    // stages: its reports (exceptions, warnings, its DoneMessage) go to a
    // queue of their own, the pipeline's control queue, and what it passes on
    // goes to the output, the next stage's queue (when to_destination).
    void start(bool to_destination = true, bool to_pipeline = false) {
        IMessageDest* output = to_destination ? output_.get() : nullptr;
        if (to_pipeline) {
            pipeline_ = InterfacePtr<MessageQueue>(new HvObject<MessageQueue>(4096), false);
            ASSERT_TRUE(stage_->start(pipeline_.get(), input_.get(), output).started);
        } else {
            ASSERT_TRUE(stage_->start(output, input_.get(), nullptr).started);
        }
    }
    // Whether message is the last the output gets: the DoneMessage, or with
    // a pipeline, whose queue takes the DoneMessage, the job's end.
    bool ends_output(const Message* message) const {
        return message == nullptr || dynamic_cast<const DoneMessage*>(message) != nullptr ||
               (pipeline_ && dynamic_cast<const JobEndMessage*>(message) != nullptr);
    }

    void put(Message* message) { input_->put(message); }
    void put(std::vector<Message*> messages) {
        for (Message* message : messages)
            put(message);
    }

    // The next message the stage sent to its destination, a band's lines
    // one by one; waits for it.
    std::unique_ptr<Message> take() { return std::unique_ptr<Message>(lines_.get(output_.get())); }
    // Everything up to and with the last message the output gets.
    Messages take_all() {
        Messages all;
        do
            all.push_back(take());
        while (!ends_output(all.back().get()));
        return all;
    }
    MessageQueue& pipeline() { return *pipeline_.get(); }

private:
    InterfacePtr<T> stage_;
    InterfacePtr<MessageQueue> input_;
    InterfacePtr<MessageQueue> output_;
    InterfacePtr<MessageQueue> pipeline_;
    LineBandReader lines_;
};

inline PageBeginMessage* page_begin(int32_t width, int32_t height, int32_t colour_model,
                                    double resolution = 600.0) {
    PageGeometry geometry{width, height, resolution, resolution, {1, 0}};
    return new PageBeginMessage(geometry, 1, L"", 1, colour_model);
}

// A line holding row in the form; a CMYK row holds 4 bytes a pixel.
ImageLineMessage* line_of(const std::vector<uint8_t>& row, RowForm form);

// The messages of one job of one page: begin, page begin, the lines, page end, end.
std::vector<Message*> job_of(const Image& image, RowForm form, int32_t colour_model);

// Interleaves four one-channel images into one CMYK image.
Image interleave(const Image& c, const Image& m, const Image& y, const Image& k);
// One channel (0 to 3) of a CMYK image.
Image channel_of(const Image& cmyk, int channel);

// The rows of the image lines among messages, in the form.
Image rows_of(Messages& messages, RowForm form);

template <class T>
std::vector<T*> all_of(const Messages& messages) {
    std::vector<T*> found;
    for (const auto& message : messages)
        if (auto* m = dynamic_cast<T*>(message.get()))
            found.push_back(m);
    return found;
}

// The text of the exception message among messages; empty when there is none.
std::wstring exception_text(const Messages& messages);

} // namespace raster_test
