// The band and frame outputs: the colour code of each kind of page, the
// messages of composite pages and of plates named by the separations queue
// (recombined into one page or each a page of its own), the layouts they
// refuse, and frames that hold the interpreter until they are released.

#include "foundation/HvObject.h"
#include "foundation/ImageBandMessage.h"
#include "foundation/ImageMessages.h"
#include "foundation/PageMessages.h"
#include "foundation/StringConversion.h"
#include "rip/PSPageDevice.h"
#include "rip/StdPSBandOutput.h"
#include "rip/StdPSFrameOutput.h"
#include "support/ExpectError.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using test_support::expect_error;

// Each message as a line of text; frames are released as they arrive
// unless the test holds them.
class RecordingDest : public IMessageDest {
public:
    std::vector<std::string> lines;
    bool hold_frames = false;

    // Answers the unknown interface and IMessageDest with this object, any other name with null.
    void* find_interface(const char* const& name) {
        return is_unknown_interface(name) || names_interface(name, IMessageDest::interface_name)
                   ? this
                   : nullptr;
    }
    void put_flush(Message* message) override { put(message); }
    // Takes ownership of the message. A band is unpacked before the mutex is taken, because each
    // of its lines comes back through this method and the mutex cannot be locked twice by one
    // thread.
    void put(Message* message) override {
        // A band stands for its lines, in order.
        if (auto* band = dynamic_cast<ImageBandMessage*>(message)) {
            std::unique_ptr<Message> owned(message);
            while (std::unique_ptr<ImageLineMessage> line = band->take_line())
                put(line.release());
            return;
        }
        // Declared before the lock, so a message that is not kept is destroyed only after the
        // mutex has been let go.
        std::unique_ptr<Message> owned(message);
        std::lock_guard lock(mutex_);
        if (auto* m = dynamic_cast<PageBeginMessage*>(message)) {
            const PageGeometry& g = m->get_geometry();
            lines.push_back(fmt::format("page {} code {} {}x{} {}x{} {} {} sender {}",
                                        m->get_page_number(), m->get_colour_space(),
                                        g.pixels_per_line, g.lines, g.x_resolution, g.y_resolution,
                                        g.more[0], g.more[1], m->get_sender_id()));
        } else if (dynamic_cast<PageEndMessage*>(message)) {
            lines.push_back("end page");
        } else if (auto* m = dynamic_cast<SeparationBeginMessage*>(message)) {
            lines.push_back(fmt::format("separation {} {}", m->get_separation_number(),
                                        narrow(m->get_separation_name())));
        } else if (dynamic_cast<SeparationEndMessage*>(message)) {
            lines.push_back("end separation");
        } else if (auto* m = dynamic_cast<ImageLineMessage*>(message)) {
            lines.push_back(line_text(*m));
        } else if (auto* m = dynamic_cast<ImageFrameMessage*>(message)) {
            lines.push_back(fmt::format("frame {} planes, first byte {}", m->get_layout().planes,
                                        m->get_plane(0)[0]));
            // Moving the frame into held_ keeps it alive after put returns, which is what makes
            // the output wait. Other messages are destroyed on return even while frames are held.
            if (hold_frames) {
                held_.push_back(std::move(owned));
                changed_.notify_all();
            }
        }
    }
    // Waits for a held frame, then releases every one.
    void release_when_held() {
        std::unique_lock lock(mutex_);
        // The condition is tested before sleeping, so it does not matter whether the frame arrives
        // before or after this call.
        changed_.wait(lock, [&] { return !held_.empty(); });
        held_.clear();
    }

private:
    // Writes a line as its kind and its sample values. A CMYK line has four bytes for each pixel,
    // so a width of 2 gives eight numbers; a grey line or a plate gives two.
    static std::string line_text(ImageLineMessage& m) {
        const int32_t w = m.get_pixel_count();
        std::string kind;
        ImageData::Buffer bytes;
        int32_t n = w;
        if (m.get_format() == ImageData::format_cmyk) {
            kind = "cmyk";
            bytes = m.take_cmyk();
            n = 4 * w;
        } else if (m.get_format() == ImageData::format_gray) {
            kind = "grey";
            bytes = m.take_gray();
        } else {
            kind = "plate";
            bytes = m.get_separation(4);
        }
        std::string text = "line " + kind;
        for (int32_t i = 0; i < n; ++i)
            text += fmt::format(" {}", bytes[static_cast<size_t>(i)]);
        return text;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<Message>> held_;
};

// One object serves both outputs by implementing both progress interfaces. The log tells them
// apart by their page begins: "begin 1 3" is page 1 of 3 lines from the band output, "begin 1" the
// frame output's page 1.
struct RecordingProgress : IHvBandProgress, IHvFrameProgress {
    std::vector<std::string> calls;
    void* find_interface(const char* const&) { return nullptr; }
    void SetPageDevice(IHvPSPageDevice*) override { calls.push_back("device"); }
    void BeginPage(int32_t page, int32_t total) override {
        calls.push_back(fmt::format("begin {} {}", page, total));
    }
    void BeginPage(int32_t page) override { calls.push_back(fmt::format("begin {}", page)); }
    void EndPage() override { calls.push_back("frame done"); }
    void SetProgress(int32_t done) override { calls.push_back(fmt::format("progress {}", done)); }
    // The tests that compare this log print composite pages and expect no "plate" entry, so a
    // stray call here makes them fail.
    void Reserved1(int32_t) override { calls.push_back("plate"); }
    void Reserved2() override { calls.push_back("end"); }
    void Reserved3() override {}
};

// A CMYK page of width 2 and height h: C M Y K = 10·line + 1..4 for pixel 0,
// + 5..8 for pixel 1.
std::vector<uint8_t> cmyk_lines(int32_t h, uint8_t base = 0) {
    std::vector<uint8_t> bytes;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t i = 1; i <= 8; ++i)
            bytes.push_back(static_cast<uint8_t>(base + 10 * y + i));
    return bytes;
}

// Either output, released through its image-output face.
std::shared_ptr<StdPSImageOutput> make_output(bool frame) {
    StdPSImageOutput* out = frame ? static_cast<StdPSImageOutput*>(new HvObject<StdPSFrameOutput>())
                                  : new HvObject<StdPSBandOutput>();
    // The object is reference counted, so the shared pointer's deleter calls Release in place of
    // delete. The cast picks the interface through which it is called.
    return std::shared_ptr<StdPSImageOutput>(
        out, [](StdPSImageOutput* o) { static_cast<IHvPSImageOutput*>(o)->Release(); });
}

// Wires an output to a recording destination and a recording progress, with a device of 600 by 300
// resolution and sender 5, which is why the expected page lines end the way they do.
template <class Output>
struct OutputFixture : ::testing::Test {
    HvObject<RecordingDest>* dest = new HvObject<RecordingDest>();
    HvObject<RecordingProgress>* progress = new HvObject<RecordingProgress>();
    HvObject<PSPageDevice>* device = new HvObject<PSPageDevice>();
    HvObject<Output>* output = new HvObject<Output>();

    OutputFixture() {
        device->values().resolution_x = 600;
        device->values().resolution_y = 300;
        output->set_sender_id(5);
        output->set_destinations(InterfacePtr<IMessageDest>(dest), {});
        output->set_progress(InterfacePtr<typename ProgressOf<Output>::type>(progress));
    }
    // The output goes first, while the destination and the progress it reports to are still there.
    ~OutputFixture() override {
        release_output();
        device->Release();
        progress->Release();
        dest->Release();
    }
    // Lets a test end the output's life early, to see what it sends on release, and still read
    // dest. Clearing the pointer keeps the destructor from releasing it a second time.
    void release_output() {
        if (output != nullptr)
            output->Release();
        output = nullptr;
    }
    template <class O>
    struct ProgressOf;
};

// Picks the progress interface that the output under test accepts. RecordingProgress converts to
// either, so the constructor needs no separate version for each output.
template <class Output>
template <class O>
struct OutputFixture<Output>::ProgressOf {
    using type =
        std::conditional_t<std::is_same_v<O, StdPSBandOutput>, IHvBandProgress, IHvFrameProgress>;
};

using BandFixture = OutputFixture<StdPSBandOutput>;
using FrameFixture = OutputFixture<StdPSFrameOutput>;

// Runs three colour models with and without a queued plate and with recombining on and off, on
// both outputs. The code is 8 when recombining is on and there is a plate or the model is 2;
// otherwise it is 4 for model 0 without a plate, and 1 for the rest.
TEST_F(BandFixture, ColourCodeOfEveryKindOfPage) {
    struct Case {
        int32_t model;
        bool plates, recombine;
        int32_t code;
        bool recombining;
    };
    const Case cases[] = {
        {0, false, false, 4, false}, {0, false, true, 4, false},  {0, true, false, 1, false},
        {0, true, true, 8, true},    {1, false, false, 1, false}, {1, false, true, 1, false},
        {1, true, false, 1, false},  {1, true, true, 8, true},    {2, false, false, 1, false},
        {2, false, true, 8, true},   {2, true, false, 1, false},  {2, true, true, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            fmt::format("model {} plates {} recombine {}", c.model, c.plates, c.recombine));
        for (bool frame : {false, true}) {
            // A new output for each combination, so that a plate queued for one case cannot change
            // the next.
            auto out = make_output(frame);
            if (c.plates)
                out->Push("Cyan");
            device->values().recombine_separations = c.recombine;
            // CMYK must be interleaved for the band output and planar for the frame output; the
            // other arrangement is refused, as UnsupportedLayoutsAreRefused shows.
            const int32_t arrangement = frame ? 0 : 1;
            out->BeginPage(device, 0, c.model, frame, arrangement, 2, 8, 1);
            EXPECT_EQ(out->get_colour_code(), c.code);
            EXPECT_EQ(out->is_recombining(), c.recombining);
        }
    }
}

// Sends the same three-line page twice in two uneven bands. The lines must come out one by one in
// order, and only the page number may differ between the two pages.
TEST_F(BandFixture, CompositeCMYKPages) {
    const auto bytes = cmyk_lines(3);
    for (int page = 0; page < 2; ++page) {
        output->BeginPage(device, 0, 0, false, 1, 2, 8, 3);
        output->OutputData(0, 0, 0, 2, bytes.data());
        output->OutputData(0, 0, 2, 1, bytes.data() + 16);
        output->EndPage();
    }
    const std::vector<std::string> page{"line cmyk 1 2 3 4 5 6 7 8",
                                        "line cmyk 11 12 13 14 15 16 17 18",
                                        "line cmyk 21 22 23 24 25 26 27 28", "end page"};
    std::vector<std::string> expected{"page 1 code 4 2x3 600x300 1 0 sender 5"};
    expected.insert(expected.end(), page.begin(), page.end());
    expected.push_back("page 2 code 4 2x3 600x300 1 0 sender 5");
    expected.insert(expected.end(), page.begin(), page.end());
    EXPECT_EQ(dest->lines, expected);
    // The device is reported once, not for each page. Progress is the number of lines done so far
    // on the page, 2 and then 3, not the size of the band.
    EXPECT_EQ(progress->calls,
              (std::vector<std::string>{"device", "begin 1 3", "progress 2", "progress 3", "end",
                                        "begin 2 3", "progress 2", "progress 3", "end"}));
}

// Four rasters make two pages of two plates. Each raster arrives as full CMYK, but only its black
// samples are sent, under the plate name next in the queue.
TEST_F(BandFixture, RecombinedPlatesOfAPreSeparatedJob) {
    device->values().recombine_separations = true;
    const char* plates[] = {"Cyan", "Magenta"};
    for (int page = 0; page < 2; ++page) {
        // The processor reads a page's plate comments before its raster.
        if (page > 0)
            output->Push(std::string(separations_page_marker));
        for (const char* plate : plates)
            output->Push(plate);
        for (int plate = 0; plate < 2; ++plate) {
            // The base gives each raster its own values, so a plate put in the wrong place shows:
            // page 1, plate 1 starts from 140. The highest sample is 158, which still fits a byte.
            const auto bytes = cmyk_lines(2, static_cast<uint8_t>(100 * page + 40 * plate));
            output->BeginPage(device, 0, 0, false, 1, 2, 8, 2);
            output->OutputData(0, 0, 0, 2, bytes.data());
            output->EndPage();
        }
    }
    // No marker follows the last page, so the output is released before the check to have that
    // page closed.
    release_output();
    EXPECT_EQ(dest->lines, (std::vector<std::string>{"page 1 code 8 2x2 600x300 1 0 sender 5",
                                                     "separation 0 Cyan",
                                                     "line plate 4 8",
                                                     "line plate 14 18",
                                                     "end separation",
                                                     "separation 1 Magenta",
                                                     "line plate 44 48",
                                                     "line plate 54 58",
                                                     "end separation",
                                                     "end page",
                                                     "page 2 code 8 2x2 600x300 1 0 sender 5",
                                                     "separation 0 Cyan",
                                                     "line plate 104 108",
                                                     "line plate 114 118",
                                                     "end separation",
                                                     "separation 1 Magenta",
                                                     "line plate 144 148",
                                                     "line plate 154 158",
                                                     "end separation",
                                                     "end page"}));
}

// The queue still marks the job as pre-separated, so the CMYK raster is cut down to its black
// samples, but they go out as grey lines. Each plate gets a page number, and no separation
// messages appear.
TEST_F(BandFixture, PlatesNotRecombinedArePagesOfTheirOwn) {
    device->values().recombine_separations = false;
    output->Push("Cyan");
    output->Push("Magenta");
    for (int plate = 0; plate < 2; ++plate) {
        const auto bytes = cmyk_lines(1, static_cast<uint8_t>(40 * plate));
        output->BeginPage(device, 0, 0, false, 1, 2, 8, 1);
        output->OutputData(0, 0, 0, 1, bytes.data());
        output->EndPage();
    }
    release_output();
    EXPECT_EQ(dest->lines,
              (std::vector<std::string>{"page 1 code 1 2x1 600x300 1 0 sender 5", "line grey 4 8",
                                        "end page", "page 2 code 1 2x1 600x300 1 0 sender 5",
                                        "line grey 44 48", "end page"}));
}

// Popping from an empty queue gives an empty string, not an error. The page that follows then has
// a plate with no name.
TEST_F(BandFixture, AnEmptyQueueNamesNoPlate) {
    device->values().recombine_separations = true;
    output->Push("Cyan");
    EXPECT_EQ(output->PopFront(), "Cyan");
    EXPECT_EQ(output->PopFront(), "");
    const uint8_t grey[] = {7, 9};
    // A grey page that never had a plate queued gets code 1 even with recombining on, as
    // ColourCodeOfEveryKindOfPage shows. Here it is 8: the output remembers that a plate was once
    // pushed, though the queue is empty again.
    output->BeginPage(device, 0, 1, false, 0, 2, 2, 1);
    output->OutputData(0, 0, 0, 1, grey);
    // EndPage is left out on purpose of the check: the release alone must close both the open
    // separation and the page.
    release_output();
    EXPECT_EQ(dest->lines,
              (std::vector<std::string>{"page 1 code 8 2x1 600x300 1 0 sender 5", "separation 0 ",
                                        "line plate 7 9", "end separation", "end page"}));
}

TEST(ImageOutputs, UnsupportedLayoutsAreRefused) {
    struct Case {
        bool frame_output;
        int32_t model;
        bool frame_mode;
        int32_t arrangement;
        const wchar_t* text;
    };
    // Each row breaks a single rule and keeps the others, so that the message is sure to come from
    // the rule it names. The grey rows, model 1, test the mode and the arrangement without
    // touching the CMYK rules.
    const Case cases[] = {
        {false, 1, true, 1, L"Band output only supports band output!"},
        {false, 1, false, 2, L"Band output does not support band-major mode."},
        {false, 3, false, 1, L"Band output does not support RGB."},
        {false, 0, false, 0, L"Band output does not support planar CMYK."},
        {true, 1, false, 0, L"Frame output only supports frame output!"},
        {true, 1, true, 2, L"Frame output does not support band-major mode."},
        {true, 3, true, 0, L"Frame output does not support RGB."},
        {true, 0, true, 1, L"Frame output does not supported interleaved mode."},
    };
    InterfacePtr<HvObject<PSPageDevice>> device(new HvObject<PSPageDevice>(), false);
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.text));
        auto out = make_output(c.frame_output);
        EXPECT_EQ(expect_error<osl_logic_error>([&] {
                      out->BeginPage(device.get(), 0, c.model, c.frame_mode, c.arrangement, 2, 2,
                                     2);
                  }),
                  c.text);
        // The layout is refused before the page is counted, so a failed begin uses up no page
        // number.
        EXPECT_EQ(out->get_page_number(), 0);
    }
}

// The planes come in separate calls, and nothing is sent until plane 3 completes the frame. That
// last call does not return while the destination holds the frame.
TEST_F(FrameFixture, CompositeCMYKSendsOneFrameAfterTheLastPlane) {
    uint8_t planes[4][2] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}};
    output->BeginPage(device, 0, 0, true, 0, 2, 2, 1);
    dest->hold_frames = true;
    for (int p = 0; p < 3; ++p)
        output->OutputData(0, p, 0, 1, planes[p]);
    EXPECT_EQ(dest->lines.size(), 1u); // the page begin only
    // The releasing thread has to be running before the last plane is handed over, as that call
    // blocks this thread and nobody else would let the frame go.
    std::thread pipeline([&] { dest->release_when_held(); });
    output->OutputData(0, 3, 0, 1, planes[3]); // returns once the frame is released
    pipeline.join();
    output->EndPage();
    EXPECT_EQ(dest->lines, (std::vector<std::string>{"page 1 code 4 2x1 600x300 1 0 sender 5",
                                                     "frame 4 planes, first byte 1", "end page"}));
    // "frame done" comes before "end": the first is reported for the finished frame, the second
    // for the end of the page.
    EXPECT_EQ(progress->calls,
              (std::vector<std::string>{"device", "begin 1", "frame done", "end"}));
}

// The plate names come from the device's separation_names, with nothing pushed to the queue. They
// are used in order, one for each rendered page.
TEST_F(FrameFixture, NamedColourantsRecombineIntoOnePage) {
    device->values().recombine_separations = true;
    device->values().separation_names = {"Cyan", "PANTONE 185"};
    // The interpreter renders each colourant as a page of its own.
    device->values().value20 = true;
    uint8_t plate[2][1] = {{11}, {22}};
    for (int p = 0; p < 2; ++p) {
        output->BeginPage(device, 0, 2, true, 0, 1, 1, 1);
        // Frames are not held here and are destroyed on arrival, so the call returns without a
        // second thread.
        output->OutputData(0, 0, 0, 1, plate[p]);
        output->EndPage();
    }
    // The list of names says how many plates to expect, so the page closes after the second one,
    // and this check needs no release of the output first.
    EXPECT_EQ(dest->lines,
              (std::vector<std::string>{
                  "page 1 code 8 1x1 600x300 1 0 sender 5", "separation 0 Cyan",
                  "frame 1 planes, first byte 11", "end separation", "separation 1 PANTONE 185",
                  "frame 1 planes, first byte 22", "end separation", "end page"}));
}

// The form feed between the two entries splits them into two pages. Entries without one between
// them, like Cyan and Magenta in the band test, share a page.
TEST_F(FrameFixture, QueuedPlatesEndTheirPageAtTheNextMarker) {
    device->values().recombine_separations = true;
    for (const char* entry : {"Black", "\f", "Black"})
        output->Push(entry);
    // The planes are C, M, Y and K. Only 44, the black one, may reach the destination, in a frame
    // of one plane.
    uint8_t cmyk[4][1] = {{1}, {2}, {3}, {44}};
    for (int page = 0; page < 2; ++page) {
        output->BeginPage(device, 0, 0, true, 0, 1, 1, 1);
        for (int p = 0; p < 4; ++p)
            output->OutputData(0, p, 0, 1, cmyk[p]);
        output->EndPage();
    }
    release_output();
    EXPECT_EQ(dest->lines, (std::vector<std::string>{
                               "page 1 code 8 1x1 600x300 1 0 sender 5", "separation 0 Black",
                               "frame 1 planes, first byte 44", "end separation", "end page",
                               "page 2 code 8 1x1 600x300 1 0 sender 5", "separation 0 Black",
                               "frame 1 planes, first byte 44", "end separation", "end page"}));
}

// Covers a destination slower than the release wait: the output must go on waiting as long as the
// stop check answers false, and must not fail or give the frame up.
TEST_F(FrameFixture, AFrameNotReleasedInTimeIsWaitedForUntilReleased) {
    output->set_release_wait(5);
    std::atomic<int> stop_checks{0};
    // Counts the question, then answers false through the comma operator. The counter is atomic
    // because this thread raises it while the other one reads it.
    output->set_stop_check([&] { return ++stop_checks, false; });
    uint8_t grey[1] = {9};
    output->BeginPage(device, 0, 1, true, 0, 1, 1, 1);
    dest->hold_frames = true;
    std::thread pipeline([&] {
        // The frame is kept until the output has asked three times, so the wait must have
        // outlasted several checks before the release comes.
        while (stop_checks < 3)
            std::this_thread::yield();
        dest->release_when_held();
    });
    output->OutputData(0, 0, 0, 1, grey);
    pipeline.join();
    EXPECT_GE(stop_checks, 3);
}

// With a stop check that answers true, OutputData must throw while the frame is still held. No
// second thread is needed, since the call ends by itself.
TEST_F(FrameFixture, AStopEndsTheWaitWithAFailure) {
    output->set_release_wait(5);
    output->set_stop_check([] { return true; });
    uint8_t grey[1] = {9};
    output->BeginPage(device, 0, 1, true, 0, 1, 1, 1);
    dest->hold_frames = true;
    expect_error<osl_runtime_error>([&] { output->OutputData(0, 0, 0, 1, grey); });
    // The frame is already in the held list, so this returns at once. It lets the frame go before
    // the fixture releases the output.
    dest->release_when_held();
}

} // namespace
