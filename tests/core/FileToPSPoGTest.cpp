// The converter job's source stage: the converter's PostScript reaches the
// next stage framed by the job's begin and end, a stop from the pipeline
// closes the stream under the converter, and the conversion runs in the C
// locale of its own thread.

#include "core/FileToPSPoG.h"

#include "StreamQueue.h"
#include "support/FakeJobInfo.h"

#include "foundation/HvObject.h"
#include "foundation/osl_exception.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <functional>
#include <locale.h>
#include <string>

using test_support::StreamQueue;

namespace {

// A converter whose Convert is the test's script.
class ScriptedConverter : public IHvFileToPS {
public:
    using Script = std::function<void(IHvSendData&)>;
    explicit ScriptedConverter(Script script) : script_(std::move(script)) {}

    // The cast to IHvFileToPS comes before the pointer turns into void*, because a caller casts
    // that void* straight back to the interface it asked for. A name other than the two accepted
    // gets null.
    void* find_interface(const char* const& name) {
        if (is_unknown_interface(name) || names_interface(name, IHvFileToPS::interface_name))
            return static_cast<IHvFileToPS*>(this);
        return nullptr;
    }
    // The script sees only the send data; the job information and the third argument are ignored.
    // The data pointer is dereferenced unchecked, so the stage has to pass one.
    void Convert(IHvSendData* data, IHvJobInfo*, IHvUnknown*) override { script_(*data); }
    void Reserved1() override {}
    void Reserved2() override {}
    void SaveSettings(IHvArchive&) override {}
    int32_t GetIntValue(int32_t) override { return 0; }
    const wchar_t* GetStringValue(int32_t) override { return nullptr; }
    void Reserved3() override {}
    int64_t GetDataSize() override { return 0; }
    void GetCustomPageSize(double*, double*) override {}
    void GetPixelSize(int32_t*, int32_t*) override {}

private:
    Script script_;
};

// Runs a whole conversion inside its constructor, so once a test holds a Conversion, reports and
// next_stage are complete and only remain to be compared.
struct Conversion {
    StreamQueue source, destination, aux;
    HvObject<FileToPSPoG>* stage = new HvObject<FileToPSPoG>();

    // Runs the script as the converter and waits for the stage to end.
    explicit Conversion(ScriptedConverter::Script script,
                        std::function<void(StreamQueue&)> before = {}) {
        auto* job = new HvObject<test_support::FakeJobInfo>();
        job->job_id = 12;
        job->spool_path = L"/spool/12.ps";
        // The false makes the pointer take over the reference that new created instead of adding a
        // second one.
        InterfacePtr<IHvFileToPS> converter(new HvObject<ScriptedConverter>(std::move(script)),
                                            false);
        stage->set_id(1);
        stage->set_up(InterfacePtr<IHvJobInfo>(job, false), converter, {});
        // The hook runs before start, so a test can keep the address of the source queue before
        // the converter can need it.
        if (before)
            before(source);
        EXPECT_TRUE(stage->start(destination.dest(), source.source(), aux.dest()).started);
        // Everything on the destination up to the stage's done message.
        for (;;) {
            // The loop ends only at the done message, which is itself left out of the reports.
            // Errors are sent on this queue ahead of it.
            auto m = destination.next();
            if (test_support::letter(m.get()) == '.')
                break;
            reports.push_back(std::move(m));
        }
        // Read only after the done message, when the stage has nothing more to send; an earlier
        // drain could miss messages.
        next_stage = aux.drain();
    }
    // Drops the reference that new created. The destructor body runs before the members are
    // destroyed, so the queues are still there while the stage is released.
    ~Conversion() { stage->Release(); }

    std::vector<std::unique_ptr<Message>> reports;
    std::vector<std::unique_ptr<Message>> next_stage;
};

// In the letters B is the begin, D a block of data, C a cancel and E the end. A converter that
// sends nothing still gives BE, whereas a plain HvSendData stream ended without data gives CE. A
// cancel is followed by the end as well, hence BDCE.
TEST(FileToPSPoG, ConverterOutputIsFramedByTheJob) {
    struct Case {
        const char* name;
        ScriptedConverter::Script script;
        std::string next_gets;
        std::string bytes;
    } cases[] = {
        {"no data", [](IHvSendData& d) { d.EndData(); }, "BE", ""},
        {"blocks",
         [](IHvSendData& d) {
             test_support::send_text(d, "%!PS\n");
             test_support::send_text(d, "showpage\n");
             d.EndData();
         },
         "BDDE", "%!PS\nshowpage\n"},
        {"cancel",
         [](IHvSendData& d) {
             test_support::send_text(d, "%!");
             d.Cancel();
         },
         "BDCE", "%!"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Conversion run(c.script);
        // A cancel by the converter is not an error, so even that case reports nothing.
        EXPECT_TRUE(run.reports.empty());
        EXPECT_EQ(test_support::letters(run.next_stage), c.next_gets);
        EXPECT_EQ(test_support::bytes_of(run.next_stage), c.bytes);
        // The status is the number of bytes sent: 5 + 9 = 14 for the two blocks, 2 for the
        // cancelled job and 0 without data.
        EXPECT_EQ(run.stage->get_status(), static_cast<int32_t>(c.bytes.size()));
        // A wrong or absent first message throws here, from the reference cast or from at(), and
        // fails the test instead of reading something that is not there.
        const auto& begin = dynamic_cast<const JobBeginMessage&>(*run.next_stage.at(0));
        EXPECT_EQ(begin.get_job_id(), 12);
        EXPECT_EQ(begin.get_path(), L"/spool/12.ps");
        EXPECT_EQ(begin.get_sender_id(), 1u);
    }
}

// The text goes to the destination as an RTLExceptionMessage, while the next stage only sees a job
// that began, was cancelled and ended.
TEST(FileToPSPoG, AbortIsReportedWithItsTextAndCancels) {
    Conversion run([](IHvSendData& d) { d.Abort(L"bad TIFF strip"); });
    ASSERT_EQ(run.reports.size(), 1u);
    const auto* error = dynamic_cast<const RTLExceptionMessage*>(run.reports[0].get());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->get_text(), L"bad TIFF strip");
    EXPECT_EQ(test_support::letters(run.next_stage), "BCE");
}

// The stop arrives while the converter holds a block: SendBuffer refuses it
// and the stream is closed. The refused block stays the converter's, which
// frees it as every writer of a stream does (the sanitiser tells a block
// freed twice, or one left unfreed).
TEST(FileToPSPoG, StopClosesTheStreamUnderTheConverter) {
    // The queue lives inside the Conversion still under construction when the script runs, so the
    // script reaches it through this pointer, which the second lambda fills before the start.
    StreamQueue* source = nullptr;
    // Starting at -1 tells a call that was not reached from one answered with 0 or 2.
    int32_t sent = -1, allocated = -1;
    Conversion run(
        [&](IHvSendData& d) {
            void* block = nullptr;
            ASSERT_EQ(d.AllocateBuffer(&block, 2), 0);
            std::memcpy(block, "%!", 2);
            source->put(new StopMessage(9));
            sent = d.SendBuffer(block, 2);
            if (sent != 0)
                d.FreeBuffer(block);
            // A non-null value goes in first, so the null found afterwards proves that the refused
            // allocation cleared it. A closed HvSendData stream leaves the pointer as it was.
            block = &d;
            allocated = d.AllocateBuffer(&block, 4);
            EXPECT_EQ(block, nullptr);
            d.EndData();
        },
        [&](StreamQueue& queue) { source = &queue; });
    EXPECT_EQ(sent, 2);
    EXPECT_EQ(allocated, 2);
    EXPECT_TRUE(run.reports.empty());
    // The only block was refused, so there is no D; a stop also sends no C.
    EXPECT_EQ(test_support::letters(run.next_stage), "BE");
}

TEST(FileToPSPoG, ConvertsInTheCLocaleOfItsOwnThreadOnly) {
    // Copied into a string because a later setlocale call may overwrite the text returned here.
    const std::string process_locale = std::setlocale(LC_ALL, nullptr);
    // The locale has to be put back on both ways out of the converter, by return and by exception.
    for (const bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "throws" : "returns");
        bool switched = false;
        Conversion run([&](IHvSendData& d) {
            // A null argument only asks for the thread's locale. An answer other than
            // LC_GLOBAL_LOCALE means that the converter's thread has one of its own.
            switched = uselocale(static_cast<locale_t>(nullptr)) != LC_GLOBAL_LOCALE;
            if (throws)
                throw osl_runtime_error(L"converter failed");
            d.EndData();
        });
        EXPECT_TRUE(switched);
        EXPECT_EQ(std::setlocale(LC_ALL, nullptr), process_locale);
        EXPECT_EQ(uselocale(static_cast<locale_t>(nullptr)), LC_GLOBAL_LOCALE);
        if (throws) {
            // An exception leaving Convert ends up as a single report carrying its text.
            ASSERT_EQ(run.reports.size(), 1u);
            EXPECT_EQ(dynamic_cast<const ExceptionMessage&>(*run.reports[0]).get_text(),
                      L"converter failed");
        }
    }
}

TEST(FileToPSPoG, AnswersTheStageAndTheSendDataFace) {
    auto* stage = new HvObject<FileToPSPoG>();
    for (const char* name : {"IPoG", "IRunnable", "IHvSendData"}) {
        auto* face = static_cast<IHvUnknown*>(stage->QueryInterface(name));
        EXPECT_NE(face, nullptr) << name;
        // A successful QueryInterface adds a reference, which has to be given back or the stage
        // would outlive the test.
        if (face != nullptr)
            face->Release();
    }
    // The stage uses a converter but does not pass for one.
    EXPECT_EQ(stage->QueryInterface("IHvFileToPS"), nullptr);
    stage->Release();
}

} // namespace
