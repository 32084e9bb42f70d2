#pragma once
// StreamToPrinter: the print stage for printer plug-ins that take raster
// piece by piece. Each message of the raster stream becomes one call of the
// plug-in's page output:
//   JobBeginMessage         BeginJob       (manual feed cancels the job)
//   PageBeginMessage        BeginPage      (manual feed cancels the job)
//   CompressionDataMessage  SetPageData
//   ImageFrameMessage       OutputFrame
//   ImageLineMessage        OutputLine
//   BandOutputMessage       OutputBand
//   PageEndMessage          EndPage
//   JobEndMessage           EndJob
//   StopMessage             Stop, then what is open is closed
// anything else takes StdPoG's default handling. After a manual-feed cancel
// the job's page content is dropped, but an open page and the job still end
// with EndPage and EndJob. Before a result code is thrown as an error, the
// open page and job are closed, so that the plug-in sees its brackets end;
// the destructor closes what is still open.
//
// OutputFrame's seven arguments are taken word by word: 0, the width in
// pixels, the bytes per line, the height; then the number of channels (1 or
// 4), the planar flag (1 when the planes are separate buffers) and the
// address of the frame's four plane pointers, in the three address slots.
//
// Buffers handed to the plug-in are freed (frames handed back to their
// producer) right after the call: the plug-in copies what it keeps.
//
// Made as HvObject<StreamToPrinter>; set_printer before start; everything
// else on the stage's thread.

#include "core/contract/IHvJobInfo.h"
#include "core/contract/IHvPageOutput.h"
#include "foundation/InterfacePtr.h"
#include "foundation/StdPoG.h"

#include <cstdint>
#include <string>

class BandOutputMessage;
class CompressionDataMessage;
class ImageFrameMessage;
class ImageLineMessage;
class JobBeginMessage;
class JobEndMessage;
class PageBeginMessage;
class PageEndMessage;

class StreamToPrinter : public StdPoG {
public:
    StreamToPrinter();
    ~StreamToPrinter() override;

    void set_printer(IHvPageOutput* output, IHvJobInfo* job, const std::wstring& input_slot);

    void process() override;

    // Asks the plug-in for its printed pages and reports them.
    virtual void report_printed_pages();

private:
    enum class ManualFeed { cancels, ignored };

    void dispatch(Message* message);
    void handle_job_begin_message(JobBeginMessage* message);
    void handle_page_begin_message(PageBeginMessage* message);
    void handle_compression_data_message(CompressionDataMessage* message);
    void handle_image_frame_message(ImageFrameMessage* message);
    void handle_image_line_message(ImageLineMessage* message);
    void handle_band_output_message(BandOutputMessage* message);
    void handle_page_end_message(PageEndMessage* message);
    void handle_job_end_message(JobEndMessage* message);
    void handle_stop_message(Message* message);

    // Acts on a result code; message (owned, may be null) is deleted before
    // a code is thrown.
    void handle_result(int32_t code, Message* message, const wchar_t* not_supported,
                       ManualFeed rule, const wchar_t* handler);
    // Ends an open page and job, ignoring their answers; reports the count.
    void close_open();
    void report_printed(int32_t count);

    InterfacePtr<IHvPageOutput> output_;
    InterfacePtr<IHvJobInfo> job_;
    std::wstring input_slot_;
    bool cancelled_ = false;
    bool job_open_ = false;
    bool page_open_ = false;
    int32_t colour_type_ = 0;
};
