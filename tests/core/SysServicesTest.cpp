// The system services of a plug-in's host object: job notes for the
// Scheduler and the check of printer names.

#include "HostFixture.h"
#include "ScopedSystemLog.h"
#include "support/FakePrinterList.h"

#include "core/SchedulerLink.h"
#include "foundation/HvObject.h"
#include "foundation/Message.h"
#include "foundation/MessageQueue.h"
#include "foundation/SchedulerMessages.h"
#include "support/plugins/TestPlugins.h"

#include <cwchar>
#include <memory>

namespace {

// The tests call the services through the interface queried from the fixture's host. What stands
// behind a call (scheduler queue, printer list, system log) is put in place by the test itself, so
// leaving it out tests the call without it.
class SysServicesTest : public HostFixture {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(test_support::open_english_catalogue()); }

    SysServicesTest() : services(host.query<IHvSysServices>()) {}
    // A queue set by a test would outlive the fixture if it were not cleared here, and a later
    // test that counts on having no scheduler would post into it.
    ~SysServicesTest() override { set_scheduler_queue(nullptr); }

    InterfacePtr<IHvSysServices> services;
};

TEST_F(SysServicesTest, JobNotesGoToTheSchedulerAddressedToIt) {
    InterfacePtr<HvObject<MessageQueue>> queue(new HvObject<MessageQueue>(20), false);
    set_scheduler_queue(InterfacePtr<IMessageDest>(queue.get()));

    services->AddJobWarning(L"Paper low", 41);
    services->AddJobError(L"Jammed", 42);
    services->AddJobWarning(nullptr, 43);

    std::unique_ptr<Message> first(queue->get());
    auto* warning = dynamic_cast<AddJobWarningMessage*>(first.get());
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->get_text(), L"Paper low");
    EXPECT_EQ(warning->get_job_id(), 41);
    EXPECT_EQ(warning->get_origin(), 0);
    // The addressing shows in the sender id, which must hold scheduler_address although the note
    // comes from a service call.
    EXPECT_EQ(warning->get_sender_id(), scheduler_address);

    std::unique_ptr<Message> second(queue->get());
    auto* error = dynamic_cast<AddJobErrorMessage*>(second.get());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->get_text(), L"Jammed");
    EXPECT_EQ(error->get_job_id(), 42);

    // Null text does not suppress the note: it arrives with an empty text, and the queue is then
    // empty, so three calls made exactly three messages.
    std::unique_ptr<Message> third(queue->get());
    auto* empty = dynamic_cast<AddJobWarningMessage*>(third.get());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->get_text(), L"");
    EXPECT_FALSE(queue->has_messages());
}

TEST_F(SysServicesTest, JobNotesWithoutASchedulerAreDropped) {
    services->AddJobWarning(L"nobody listens", 1); // must neither block nor leak
    services->AddJobError(L"nobody listens", 1);
}

TEST_F(SysServicesTest, PrinterNamesAreComparedWithoutCase) {
    FakePrinterList printers;
    EXPECT_TRUE(services->IsPrinterNameFree(L"Proofer")) << "an empty list";
    printers.add(3, {L"Front desk", L"Proofer A", L"FakePress"});
    printers.add(5, {L"Back room", L"Proofer B", L"FakePress"});
    struct Case {
        const wchar_t* name;
        bool free;
    };
    // Names are matched whole against the second string of an entry: "Proofer" stays free although
    // "Proofer A" begins with it, and "Front desk", a first string, takes nothing.
    const Case cases[] = {
        {L"proofer b", false}, {L"PROOFER A", false},
        {L"Proofer", true},    {L"Front desk", true}, // the printer's own name is not its plug-in's
        {L"", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(services->IsPrinterNameFree(c.name), c.free)
            << "name \"" << std::string(c.name, c.name + std::wcslen(c.name)) << "\"";
    EXPECT_TRUE(services->IsPrinterNameFree(nullptr));
}

TEST_F(SysServicesTest, AFailingPrinterEndsTheWalkWithTheAnswerSoFar) {
    FakePrinterList printers;
    printers.add(1, {L"One", L"First", L"FakePress"});
    printers.add(2, {L"Two", L"Second", L"FakePress"});
    printers.add(3, {L"Three", L"Third", L"FakePress"});
    // The walk passes printer 1 and stops at printer 2 without an error to the caller. So "first"
    // is found taken, while "third" is reported free although printer 3 bears it.
    printers.break_printer(2);
    EXPECT_FALSE(services->IsPrinterNameFree(L"first"));
    EXPECT_TRUE(services->IsPrinterNameFree(L"third"));
}

TEST_F(SysServicesTest, WithoutAPrinterListEveryNameIsFreeAndTheLackIsLogged) {
    ScopedSystemLog log;
    EXPECT_TRUE(services->IsPrinterNameFree(L"Proofer A"));
    EXPECT_EQ(log.lines(), std::vector<std::wstring>{
                               L"Initializer Error: \"Printer List\" pointer is NULL.\t1"});
}

TEST_F(SysServicesTest, LogMessageWritesAnErrorLine) {
    {
        // The inner scope ends the log before the last call, which must cope without one. A null
        // message is written as a single space, not skipped.
        ScopedSystemLog log;
        services->LogMessage(L"Hot folder offline");
        services->LogMessage(nullptr);
        EXPECT_EQ(log.lines(), (std::vector<std::wstring>{L"Hot folder offline\t1", L" \t1"}));
    }
    services->LogMessage(L"no system log: nothing happens");
}

} // namespace
