#pragma once
// The job information of a print job in the print-side tests: its copies,
// collation, reverse order, page count and page-alignment flag as the test
// sets them. Create it as HvObject<PrintJobInfo>.

#include "support/FakeJobInfo.h"

namespace print_test {

class PrintJobInfo : public test_support::FakeJobInfo {
public:
    int32_t copies = 1;
    bool collate = false;
    bool reverse = false;
    int32_t pages = 0;
    bool aligned = false;

    int32_t GetCopies() override { return copies; }
    bool GetCollate() override { return collate; }
    bool GetReverseOrder() override { return reverse; }
    int32_t GetPageCount() override { return pages; }
    bool GetAlignmentSet() override { return aligned; }
};

} // namespace print_test
