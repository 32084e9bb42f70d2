#pragma once
// The byte stream by which a plug-in feeds a job's data into a pipeline.
// Implemented by the server; called by one plug-in thread at a time. A block
// belongs to the plug-in until SendBuffer takes it: a block SendBuffer
// refuses (send_closed) is still the plug-in's, which frees it.

#include "foundation/IHvUnknown.h"

#include <cstdint>

class IHvSendData : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvSendData";
    static constexpr const char* interface_name = interface_name_text;

    enum : int32_t { send_ok = 0, send_no_memory = 1, send_closed = 2 };

    // Sets *buffer to a new block of size bytes: send_ok, send_no_memory
    // (null), or send_closed when the stream is cancelled or ended.
    virtual int32_t AllocateBuffer(void** buffer, int32_t size) = 0;
    virtual void FreeBuffer(void* buffer) = 0;
    // Hands over a block holding length bytes: send_ok or send_closed.
    virtual int32_t SendBuffer(void* buffer, int32_t length) = 0;
    // The normal end of the stream.
    virtual void EndData() = 0;
    virtual void Cancel() = 0;
    // The job failed with that text.
    virtual void Abort(const wchar_t* text) = 0;

protected:
    ~IHvSendData() = default;
};
