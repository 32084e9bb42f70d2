// Lines travel in bands: a queue counts a band's lines against its capacity,
// the sender never lets a message overtake a line, the reader gives the lines
// back one by one, and a stage sends what it packed before it waits.
#include "foundation/LineBands.h"
#include "foundation/HvObject.h"
#include "foundation/ImageBandMessage.h"
#include "foundation/JobMessages.h"
#include "foundation/LineBufferPool.h"
#include "foundation/MessageQueue.h"
#include "foundation/PageMessages.h"
#include "foundation/StageMessages.h"
#include "support/ScriptedStage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using test_support::ScriptedStage;

InterfacePtr<MessageQueue> new_queue(int32_t capacity) {
    return InterfacePtr<MessageQueue>(new HvObject<MessageQueue>(capacity), false);
}

// A line whose pixel count names it.
ImageLineMessage* line(int32_t n) {
    return new ImageLineMessage(n);
}

std::unique_ptr<Message> band_of(int32_t lines) {
    auto band = std::make_unique<ImageBandMessage>();
    for (int32_t i = 0; i < lines; ++i)
        band->add_line(std::unique_ptr<ImageLineMessage>(line(i)));
    return band;
}

// One word a message: "L<n>" a line, "B<n>" a band of n lines, "P" and "E" a
// page's begin and end, "J" a job's end, "D" a stage's end.
std::string word_of(const Message& m) {
    if (const auto* l = dynamic_cast<const ImageLineMessage*>(&m))
        return "L" + std::to_string(l->get_pixel_count());
    if (const auto* b = dynamic_cast<const ImageBandMessage*>(&m))
        return "B" + std::to_string(b->get_line_count());
    if (dynamic_cast<const PageBeginMessage*>(&m))
        return "P";
    if (dynamic_cast<const PageEndMessage*>(&m))
        return "E";
    if (dynamic_cast<const JobEndMessage*>(&m))
        return "J";
    if (dynamic_cast<const DoneMessage*>(&m))
        return "D";
    return "?";
}

// Everything queued now, as words, bands left whole.
std::string queued_words(MessageQueue& queue) {
    std::string words;
    while (queue.has_messages()) {
        std::unique_ptr<Message> m(queue.get());
        words += (words.empty() ? "" : " ") + word_of(*m);
    }
    return words;
}

PageBeginMessage* page_begin(int32_t lines) {
    return new PageBeginMessage(PageGeometry{4, lines}, 1, L"", 0, 4);
}

TEST(LineBands, AQueueCountsEveryLineOfABandAgainstItsCapacity) {
    auto queue = new_queue(8);
    struct Step {
        const char* name;
        int32_t band_lines; // 0: a message that is not a band
        bool fits;
    };
    const Step steps[] = {
        {"a band of 6 lines into the empty queue", 6, true},
        {"3 more lines would make 9", 3, false},
        {"one message makes 7", 0, true},
        {"a band of 1 line makes 8", 1, true},
        {"nothing more fits", 0, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        std::unique_ptr<Message> m =
            step.band_lines > 0 ? band_of(step.band_lines) : std::make_unique<PageEndMessage>();
        EXPECT_EQ(queue->try_put(m), step.fits);
        EXPECT_EQ(m == nullptr, step.fits) << "a message that does not fit stays the caller's";
    }
    // Taking the band of 6 frees 6 lines' room: a band of 6 fits again, 7 would not.
    std::unique_ptr<Message> first(queue->get());
    EXPECT_EQ(word_of(*first), "B6");
    std::unique_ptr<Message> seven = band_of(7);
    EXPECT_FALSE(queue->try_put(seven));
    std::unique_ptr<Message> six = band_of(6);
    EXPECT_TRUE(queue->try_put(six));
}

TEST(LineBands, ABandLargerThanTheCapacityGoesThroughAloneInAnEmptyQueue) {
    auto queue = new_queue(4);
    std::unique_ptr<Message> big = band_of(10);
    ASSERT_TRUE(queue->try_put(big));
    std::unique_ptr<Message> small = band_of(1);
    EXPECT_FALSE(queue->try_put(small)) << "the queue is full while the big band is in it";
    std::unique_ptr<Message> out(queue->get());
    EXPECT_EQ(word_of(*out), "B10");
    EXPECT_TRUE(queue->try_put(small));
}

TEST(LineBands, TheSenderPacksLinesInBandsOfHalfTheQueueAndNothingOvertakesALine) {
    auto queue = new_queue(8); // bands of 4
    LineBandSender sender;
    sender.send(queue.get(), page_begin(10));
    for (int32_t i = 0; i < 6; ++i)
        sender.send(queue.get(), line(i));
    EXPECT_EQ(queued_words(*queue.get()), "P B4") << "the last two lines wait for more";
    for (int32_t i = 6; i < 10; ++i)
        sender.send(queue.get(), line(i));
    EXPECT_EQ(queued_words(*queue.get()), "B4");
    sender.send(queue.get(), new PageEndMessage());
    sender.send(queue.get(), new JobEndMessage());
    EXPECT_EQ(queued_words(*queue.get()), "B2 E J");
    EXPECT_FALSE(sender.holds_lines());
}

TEST(LineBands, ALineForAnotherDestinationSendsThePackedBandFirst) {
    auto one = new_queue(40);
    auto other = new_queue(40);
    LineBandSender sender;
    sender.send(one.get(), line(1));
    sender.send(one.get(), line(2));
    sender.send(other.get(), line(3));
    EXPECT_EQ(queued_words(*one.get()), "B2");
    EXPECT_EQ(queued_words(*other.get()), "");
    sender.flush();
    EXPECT_EQ(queued_words(*other.get()), "B1");
}

TEST(LineBands, TheReaderGivesABandsLinesOneByOneInOrderBeforeWhatFollows) {
    auto queue = new_queue(40);
    queue->put(page_begin(5));
    auto band = std::make_unique<ImageBandMessage>();
    for (int32_t i = 1; i <= 3; ++i)
        band->add_line(std::unique_ptr<ImageLineMessage>(line(i)));
    queue->put(band.release());
    queue->put(new ImageBandMessage()); // an empty band stands for nothing
    queue->put(line(4));                // a line on its own is a line still
    queue->put(new PageEndMessage());
    LineBandReader reader;
    std::string words;
    while (Message* m = reader.poll(queue.get())) {
        words += (words.empty() ? "" : " ") + word_of(*m);
        delete m;
    }
    EXPECT_EQ(words, "P L1 L2 L3 L4 E");
}

// A stage that hands each line on. Its upstream sends three lines and then
// nothing: the stage must send them before it waits, or the reader below
// waits for ever.
TEST(LineBands, AStageSendsThePackedLinesBeforeItWaitsForMore) {
    auto in = new_queue(40);
    auto out = new_queue(40);
    InterfacePtr<ScriptedStage> stage(new HvObject<ScriptedStage>(ScriptedStage::pass_lines),
                                      false);
    ASSERT_TRUE(stage->start(out.get(), in.get(), nullptr).started);
    in->put(page_begin(3));
    for (int32_t i = 1; i <= 3; ++i)
        in->put(line(i));
    LineBandReader reader;
    std::string words;
    for (int i = 0; i < 4; ++i) {
        std::unique_ptr<Message> m(reader.get(out.get()));
        words += (words.empty() ? "" : " ") + word_of(*m);
    }
    EXPECT_EQ(words, "P L1 L2 L3");
    in->put(new PageEndMessage());
    in->put(new JobEndMessage());
    std::string rest;
    for (;;) {
        std::unique_ptr<Message> m(reader.get(out.get()));
        rest += (rest.empty() ? "" : " ") + word_of(*m);
        if (dynamic_cast<DoneMessage*>(m.get()) != nullptr)
            break;
    }
    EXPECT_EQ(rest, "E J D");
}

TEST(LineBuffers, ABlockGivenBackIsTakenAgainForItsSizeOnly) {
    ImageData::Buffer block = line_buffers::take(4000);
    uint8_t* const address = block.get();
    line_buffers::give(std::move(block), 4000);
    ImageData::Buffer other_size = line_buffers::take(4001);
    EXPECT_NE(other_size.get(), address);
    ImageData::Buffer same_size = line_buffers::take(4000);
    EXPECT_EQ(same_size.get(), address);
    // More than the pool keeps is freed, not kept.
    line_buffers::give(line_buffers::take(line_buffers::pool_limit_bytes + 1),
                       line_buffers::pool_limit_bytes + 1);
    EXPECT_LE(line_buffers::kept_bytes(), line_buffers::pool_limit_bytes);
}

} // namespace
