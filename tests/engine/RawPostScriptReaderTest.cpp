// The spool file reader: a spool file read back in blocks of its block size,
// framed by the job's begin and end; a missing or empty file refused when the
// reader is made.
#include "engine/RawPostScriptReader.h"

#include "core/CoreParts.h"
#include "foundation/HvObject.h"
#include "foundation/JobMessages.h"
#include "foundation/StageMessages.h"
#include "foundation/osl_exception.h"
#include "platform/Unicode.h"
#include "support/CollectingSink.h"
#include "support/ExpectError.h"
#include "support/FakeJobInfo.h"
#include "support/FileContents.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test_support::CollectingSink;

// Makes a spool file reader through the factory that install_spool_file_reader puts into a
// CoreParts, for a fake job numbered 12, and checks both its output and its refusals. A bad file
// surfaces as an exception from make_reader, before there is anything to start. In the good case
// the reader gets one sink for control messages and another for its output, and the test waits for
// DoneMessage on the first before it empties the second.
InterfacePtr<IPoG> make_reader(const std::wstring& path) {
    CoreParts parts;
    install_spool_file_reader(parts);
    auto* job = new HvObject<test_support::FakeJobInfo>();
    job->job_id = 12;
    return parts.make_spool_file_reader(InterfacePtr<IHvJobInfo>(job, false), {}, path);
}

TEST(SpoolFileReader, TheFileComesBackInBlocksBetweenTheJobsBeginAndEnd) {
    test_support::TempFolder folder;
    std::string bytes;
    // The lines take 15 to 17 bytes, so the loop stops after 605 lines at 10005 bytes: two full
    // blocks of 4096 and a last one of 1813. The CR LF ends make any line-end translation show in
    // the comparison.
    for (int i = 0; bytes.size() < 10000; ++i)
        bytes += "(line " + std::to_string(i) + ") show\r\n";
    test_support::write_file(folder / "job.ps", bytes);
    const std::wstring path = test_support::wide(folder / "job.ps");

    InterfacePtr<IPoG> reader = make_reader(path);
    ASSERT_TRUE(reader);
    InterfacePtr<HvObject<CollectingSink>> control(new HvObject<CollectingSink>(), false);
    InterfacePtr<HvObject<CollectingSink>> out(new HvObject<CollectingSink>(), false);
    ASSERT_TRUE(reader
                    ->start(InterfacePtr<IMessageDest>(static_cast<IMessageDest*>(control.get())),
                            {}, InterfacePtr<IMessageDest>(static_cast<IMessageDest*>(out.get())))
                    .started);
    ASSERT_NE(control->wait_for<DoneMessage>(), nullptr);
    EXPECT_EQ(control->count<ExceptionMessage>(), 0);

    std::string read;
    std::vector<int32_t> blocks;
    bool begun = false;
    bool ended = false;
    for (const auto& message : out->take_all()) {
        if (const auto* begin = dynamic_cast<JobBeginMessage*>(message.get())) {
            begun = true;
            EXPECT_EQ(begin->get_job_id(), 12);
            EXPECT_EQ(begin->get_path(), path);
            EXPECT_TRUE(begin->is_pass_through());
        } else if (const auto* raw = dynamic_cast<RawDataMessage*>(message.get())) {
            // A block outside the begin and end fails here, even if the joined bytes match.
            EXPECT_TRUE(begun && !ended);
            blocks.push_back(raw->get_length());
            read.append(reinterpret_cast<const char*>(raw->get_data()), size_t(raw->get_length()));
        } else if (dynamic_cast<JobEndMessage*>(message.get()) != nullptr) {
            ended = true;
        }
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(read, bytes);
    const int32_t last = int32_t(bytes.size()) % 4096;
    EXPECT_EQ(blocks, (std::vector<int32_t>{4096, 4096, last}));
    // The status ends as the number of bytes read, while progress counts the whole file as one
    // step.
    EXPECT_EQ(reader->get_status(), int32_t(bytes.size()));
    EXPECT_EQ(reader->get_progress_done(), 1);
    EXPECT_EQ(reader->get_progress_total(), 1);
}

TEST(SpoolFileReader, AMissingOrEmptyFileIsRefusedWithTheMissingFileText) {
    test_support::TempFolder folder;
    test_support::write_file(folder / "empty.ps", "");
    // Both names must give the same code 2, so a caller can't tell an empty file from an absent
    // one by the code.
    for (const char* name : {"missing.ps", "empty.ps"}) {
        SCOPED_TRACE(name);
        test_support::expect_error<osl_sys_error>(
            [&] { (void)make_reader(test_support::wide(folder / name)); },
            [](const osl_sys_error& e) { EXPECT_EQ(e.code(), 2u); });
    }
}

} // namespace
