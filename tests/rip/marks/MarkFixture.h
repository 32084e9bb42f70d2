#pragma once
// What the page-setup tests share: a program folder of the test's own, the
// English catalogue, a Letter page device, its printer type, the recording
// interpreter, the EPS reader's table and a queue for job reports; and a
// byte-exact comparison of generated PostScript.

#include "MarkFakes.h"

#include "foundation/InterfacePtr.h"
#include "foundation/MessageQueue.h"
#include "foundation/SchedulerMessages.h"
#include "support/ByteDiff.h"
#include "support/LogFixture.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace marks_test {

template <class T, class... Args>
InterfacePtr<HvObject<T>> make(Args&&... args) {
    return InterfacePtr<HvObject<T>>(new HvObject<T>(std::forward<Args>(args)...), false);
}

class MarkFixture : public ::testing::Test {
protected:
    MarkFixture() {
        EXPECT_TRUE(test_support::open_english_catalogue());
        add_letter(*type.get());
    }

    // The texts the interpreter was given since the last call.
    std::vector<std::string> take_texts() { return std::exchange(interpreter->texts, {}); }

    // Every warning sent to the reports queue, as "job id: text".
    std::vector<std::wstring> take_warnings() {
        std::vector<std::wstring> warnings;
        while (reports->has_messages()) {
            std::unique_ptr<Message> message(reports->get());
            if (auto* warning = dynamic_cast<AddJobWarningMessage*>(message.get()))
                warnings.push_back(std::to_wstring(warning->get_job_id()) + L": " +
                                   warning->get_text());
        }
        return warnings;
    }

    test_support::ScopedProgramFolder program;
    FakeEpsReader reader;
    InterfacePtr<HvObject<FakePageDevice>> page = make<FakePageDevice>();
    InterfacePtr<HvObject<FakeTypeInfo>> type = make<FakeTypeInfo>();
    InterfacePtr<HvObject<RecordingInterpreter>> interpreter = make<RecordingInterpreter>();
    InterfacePtr<HvObject<MessageQueue>> reports = make<MessageQueue>(16);
};

// The Helvetica copy in ISO Latin-1 at 5 points that the slug and the proof
// label select, written out as they must hold it.
inline const std::string latin1_helvetica_5 = "/Helvetica findfont\n"
                                              "dup length dict begin\n"
                                              "{ 1 index /FID ne\n"
                                              "{ def}\n"
                                              "{pop pop}\n"
                                              "ifelse\n"
                                              "} forall\n"
                                              "/Encoding ISOLatin1Encoding def\n"
                                              "currentdict\n"
                                              "end\n"
                                              "/Helvetica-ISOLatin1 exch definefont pop\n"
                                              "/Helvetica-ISOLatin1 findfont 5 scalefont setfont\n";

// Passes when the two texts are the same, byte for byte; otherwise shows both
// and where they part.
inline ::testing::AssertionResult same_postscript(const std::string& expected,
                                                  const std::string& actual) {
    const std::string difference = test_support::first_difference(expected, actual);
    if (difference.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << difference << "\nexpected:\n"
                                         << expected << "\nactual:\n"
                                         << actual;
}

} // namespace marks_test
