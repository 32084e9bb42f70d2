/*
 * Sends a job of mixed messages through NullFilter and compares the sequence of message types that
 * comes out. Control messages must keep their order while lines, raw data and data notices vanish.
 * One test reads them at the destination, the other at the pipeline's queue when there is no
 * destination.
 */
#include "rip/raster/NullFilter.h"

#include "RasterStageRun.h"

#include "foundation/RawDataMessage.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

using namespace raster_test;

// Data messages stand between the control messages, so a filter that dropped or reordered a
// neighbour would be noticed.
std::vector<Message*> job_with_data() {
    return {new JobBeginMessage(0, 1, L"job"),
            new JobDataAvailableMessage(0, 4096),
            page_begin(2, 1, page_colour_gray),
            line_of({1, 2}, RowForm::single),
            new RawDataMessage(RawDataMessage::Block(new uint8_t[3]{}), 3),
            new JobDataAvailableMessage(0, 3),
            new PageEndMessage(),
            new JobEndMessage(0, true)};
}

std::vector<std::string> kinds_of(const Messages& messages) {
    std::vector<std::string> kinds;
    for (const auto& message : messages)
        kinds.push_back(typeid(*message).name());
    // Dereferencing the pointer makes typeid give the type of the actual message and not of the
    // base class.
    return kinds;
}

// Takes pointers because type_info objects cannot be copied into a vector.
std::vector<std::string> kinds(std::vector<const std::type_info*> types) {
    std::vector<std::string> names;
    for (const auto* type : types)
        names.push_back(type->name());
    return names;
}

TEST(NullFilter, SwallowsTheDataAndPassesTheControlMessagesOn) {
    StageRun<NullFilter> run;
    run.start();
    run.put(job_with_data());
    Messages out = run.take_all();
    EXPECT_EQ(kinds_of(out),
              kinds({&typeid(JobBeginMessage), &typeid(PageBeginMessage), &typeid(PageEndMessage),
                     &typeid(JobEndMessage), &typeid(DoneMessage)}));
    // The messages passed on carry this stage's id, not that of their first sender.
    for (const auto& message : out)
        EXPECT_EQ(message->get_sender_id(), stage_id);
}

TEST(NullFilter, WithoutADestinationTheControlMessagesGoToThePipeline) {
    StageRun<NullFilter> run;
    run.start(false, true);
    run.put(job_with_data());
    Messages out;
    // take_all reads the output queue, which is not connected here, so the pipeline's queue is
    // read directly up to the job's end.
    do
        out.emplace_back(run.pipeline().get());
    while (dynamic_cast<JobEndMessage*>(out.back().get()) == nullptr);
    EXPECT_EQ(kinds_of(out), kinds({&typeid(JobBeginMessage), &typeid(PageBeginMessage),
                                    &typeid(PageEndMessage), &typeid(JobEndMessage)}));
}

} // namespace
