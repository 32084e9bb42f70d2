#pragma once
// FileToPSPoG: the source stage of a converter job. Its thread calls the
// job's converter plug-in once; the converter writes the PostScript it makes
// through the stage's IHvSendData face, on that same thread, and ends the
// stream before it returns. Created as HvObject<FileToPSPoG> by the converter
// type, which calls set_up right after.
//
// Every IHvSendData operation first handles the control messages waiting on
// the source, so a StopMessage that has arrived makes the next AllocateBuffer
// or SendBuffer answer 2; the converter then ends the stream. A block that
// SendBuffer refuses stays the converter's, to free, as on HvSendData.
//
// The conversion runs with the calling thread's locale switched to "C"
// (LocaleGuard); other threads keep theirs.

#include "core/HvPrinterPluginInfo.h"
#include "core/SendDataStage.h"
#include "core/contract/IHvFileToPS.h"
#include "core/contract/IHvJobInfo.h"

class FileToPSPoG : public SendDataStage {
public:
    static constexpr int32_t path_capacity = 512;

    FileToPSPoG() = default;

    // "IHvUnknown" (the server's own constant), "IPoG" and "IRunnable": the
    // stage; "IHvSendData": the send-data face.
    void* find_interface(const char* const& name);

    // Before start.
    void set_up(InterfacePtr<IHvJobInfo> job, InterfacePtr<IHvFileToPS> converter,
                InterfacePtr<HvPrinterPluginInfo> printer);

    // Sends the JobBeginMessage, then runs the converter.
    void process() override;
    // A StopMessage only marks the stop; the rest get the default handling.
    void handle_message(Message* message) override;

    // IHvSendData, on the stage's thread.
    int32_t AllocateBuffer(void** buffer, int32_t size) override;
    void FreeBuffer(void* buffer) override;
    int32_t SendBuffer(void* buffer, int32_t length) override;
    void EndData() override;
    void Cancel() override;
    void Abort(const wchar_t* text) override;

protected:
    ~FileToPSPoG() override = default;

private:
    void put_aux(Message* message);

    InterfacePtr<IHvFileToPS> converter_;
    InterfacePtr<IHvJobInfo> job_;
    InterfacePtr<HvPrinterPluginInfo> printer_;
    bool stop_requested_ = false;
};
