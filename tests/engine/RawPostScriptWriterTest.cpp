// The spool writer on its own: a job's bytes become a whole spool file, and a
// disk that fills while it spools leaves no file and ends the stage with the
// failure.
#include "engine/RawPostScriptWriter.h"

#include "foundation/HvObject.h"
#include "foundation/JobMessages.h"
#include "foundation/MessageQueue.h"
#include "foundation/RawDataMessage.h"
#include "foundation/StageMessages.h"
#include "platform/Unicode.h"
#include "support/FileContents.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

RawDataMessage* raw_data(const std::string& bytes) {
    RawDataMessage::Block block(new uint8_t[bytes.size()]);
    std::memcpy(block.get(), bytes.data(), bytes.size());
    return new RawDataMessage(std::move(block), int32_t(bytes.size()));
}

class SpoolWriterTest : public ::testing::Test {
protected:
    // Runs one job's bytes through a writer and answers its messages until
    // the DoneMessage: the error text of an exception message, if any.
    std::wstring spool(const std::string& bytes) {
        InterfacePtr<MessageQueue> source(new HvObject<MessageQueue>(8), false);
        InterfacePtr<MessageQueue> out(new HvObject<MessageQueue>(8), false);
        writer_ = InterfacePtr<RawPostScriptWriter>(new HvObject<RawPostScriptWriter>(path_), false);
        EXPECT_TRUE(writer_->start(out.get(), source.get(), nullptr).started);
        source->put(new JobBeginMessage(0, 7, path_));
        for (size_t at = 0; at < bytes.size(); at += 4096)
            source->put(raw_data(bytes.substr(at, 4096)));
        source->put(new JobEndMessage());
        std::wstring error;
        for (;;) {
            std::unique_ptr<Message> message(out->get());
            if (message == nullptr || dynamic_cast<DoneMessage*>(message.get()) != nullptr)
                break;
            if (auto* failure = dynamic_cast<ExceptionMessage*>(message.get()))
                error = failure->get_text();
        }
        source->close();
        return error;
    }

    test_support::TempFolder folder_;
    const fs::path file_ = folder_ / "job - 7.ps";
    const std::wstring path_ = test_support::wide(file_);
    InterfacePtr<RawPostScriptWriter> writer_;
};

TEST_F(SpoolWriterTest, AJobBecomesAWholeSpoolFile) {
    const std::string job = "%!PS\n" + std::string(20000, 'x') + "\nshowpage\n";
    EXPECT_EQ(spool(job), L"");
    EXPECT_TRUE(writer_->is_complete());
    EXPECT_EQ(test_support::read_file(file_), job);
}

TEST_F(SpoolWriterTest, AFullDiskWhileSpoolingLeavesNoFileAndEndsWithTheFailure) {
    std::wstring error;
    {
        const test_support::FileSizeLimit full_disk(10000);
        ASSERT_TRUE(full_disk.active());
        error = spool("%!PS\n" + std::string(20000, 'x'));
    }
    EXPECT_NE(error.find(L"(SF-5)"), std::wstring::npos) << platform::to_utf8(error);
    EXPECT_FALSE(writer_->is_complete());
    EXPECT_FALSE(fs::exists(file_)) << "the partial spool file is removed";
}

} // namespace
