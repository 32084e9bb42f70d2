#pragma once
// SpoolPipeLine: the pipeline that spools a streamed job: the job's stream
// (the source stage, id 1) feeds a RawPostScriptWriter (id 2) through a
// queue of the pipeline queue capacity. Both stages report to the Scheduler
// through a PipelineReportDest; the pipeline is done when both stages' done
// messages have come back. The Scheduler owns it and uses it on its own
// thread only.

#include "foundation/IMessageDest.h"
#include "foundation/IPoG.h"
#include "foundation/InterfacePtr.h"

#include <cstdint>
#include <string>

class Message;
class MessageQueue;
class RawPostScriptWriter;

class SpoolPipeLine {
public:
    SpoolPipeLine(int32_t job_id, InterfacePtr<IPoG> source, const std::wstring& spool_path,
                  InterfacePtr<IMessageDest> scheduler, int32_t queue_capacity);
    // Stops the stages that still run.
    ~SpoolPipeLine();
    SpoolPipeLine(const SpoolPipeLine&) = delete;
    SpoolPipeLine& operator=(const SpoolPipeLine&) = delete;

    // Starts the writer, then the source; false when a thread did not start.
    bool start();
    // Takes one report of a stage; true when it was the last done message.
    bool take_report(Message& report);
    // Asks the source stage to give the job up.
    void cancel();

    // After the pipeline is done: whether the spool file holds the whole job,
    // and the first failure a stage reported.
    bool succeeded() const;
    const std::wstring& get_error() const { return error_; }
    const std::wstring& get_spool_path() const { return spool_path_; }

private:
    static constexpr int32_t stage_count = 2;

    const std::wstring spool_path_;
    InterfacePtr<IPoG> source_;
    RawPostScriptWriter* writer_ = nullptr; // one reference
    MessageQueue* joint_ = nullptr;          // one reference
    MessageQueue* control_ = nullptr;        // the source's own source; one reference
    InterfacePtr<IMessageDest> reports_;
    int32_t running_ = 0;
    std::wstring error_;
};
