#pragma once
// The interpreter's standard output and error output. Standard output is
// watched for the interpreter's error reports, which go to the job's error
// handler; both outputs are written to this run's log files ("PS Out" and
// "PS Err" in "PS Logs") with CR LF line ends, or to the process's standard
// output when a log could not be opened.
//
// The interpreter calls it on the processor's stage thread. The processor
// sets the error handler before a job and clears it when the job's objects
// are released. Created as HvObject<StdPSTextOut>.

#include "core/contract/IHvPSTextOut.h"
#include "foundation/FileRef.h"

#include <memory>
#include <string>
#include <string_view>

class StdPSTextOut : public IHvPSTextOut {
public:
    // The job's listener for the interpreter's error reports.
    class IPSErrorHandler {
    public:
        // The report without its "%%[ Error:" frame.
        virtual void OnError(const std::string& text) = 0;
        virtual void OnInterrupt() = 0;

    protected:
        ~IPSErrorHandler() = default;
    };

    // Either log may be null.
    StdPSTextOut(std::unique_ptr<FileRef> output_log, std::unique_ptr<FileRef> error_log);
    virtual ~StdPSTextOut();

    void* find_interface(const char* const& name);

    void WriteText(const char* text, int32_t length) override;
    void WriteLog(const char* text, int32_t length) override;

    // Null when no job listens; the handler is not owned.
    void set_error_handler(IPSErrorHandler* handler) { error_handler_ = handler; }
    IPSErrorHandler* get_error_handler() const { return error_handler_; }

private:
    std::unique_ptr<FileRef> output_log_;
    std::unique_ptr<FileRef> error_log_;
    IPSErrorHandler* error_handler_ = nullptr;
};

// Writes text to the log (standard output when null), each line feed as
// carriage return and line feed.
void write_ps_log_text(FileRef* log, std::string_view text);
