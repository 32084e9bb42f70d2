#pragma once
// HVFReader: the print stage that reads a job's HVF page files back for a
// printer plug-in that takes pages piece by piece (StreamToPrinter behind
// it). It learns each page file from the page messages of the page writer
// before it, and reads the pages in the order the job's page order asks,
// sending for each a page begin, its bands (strips a printer type's own
// compression coded, passed on as they are) or its decoded lines, and a
// page end.
//
// Stage body: wait for the job's begin and pass it on; start the page order;
// collect page files as they are announced (their page messages are
// consumed) and send every page whose file has come; when the order has
// ended or the job has ended upstream, ask the order once more, send what
// can be sent, and pass the job's end on. A page the writer never announced
// is never read. The reader does not delete page files.
//
// Errors of the page files go up out of the stage body (StdPoG turns them
// into an exception message). Made as HvObject<HVFReader>; set_page_order
// before start; everything else on the stage's thread.

#include "core/contract/IHvJobInfo.h"
#include "core/contract/IHvPageOrder.h"
#include "foundation/InterfacePtr.h"
#include "foundation/JobMessages.h"
#include "foundation/StdPoG.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class HVFReader : public StdPoG {
public:
    HVFReader();
    ~HVFReader() override;

    // Keeps both; without an order the job gets the standard one.
    void set_page_order(IHvJobInfo* job, IHvPageOrder* order);

    void process() override;
    // A job end is kept and ends the stage body's wait; the rest is StdPoG's.
    void handle_message(Message* message) override;

private:
    // Collects page files until the order is done or the job has ended.
    void collect_pages();
    // After the order has ended: drops the brackets of pages nobody asked
    // for until the job's end comes.
    void wait_for_job_end();
    void send_available_pages();
    void read_page(const std::wstring& path, int32_t page_number);

    InterfacePtr<IHvJobInfo> job_;
    InterfacePtr<IHvPageOrder> order_;
    std::vector<std::wstring> paths_;
    int32_t mode_ = 0;
    int32_t next_ = -1;
    std::unique_ptr<JobEndMessage> job_end_;
};
