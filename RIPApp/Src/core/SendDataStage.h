#pragma once
// What the two source stages that take a job's bytes through IHvSendData
// share (HvSendData from input methods, FileToPSPoG from converters): one
// set of IHvUnknown operations for the stage and the send-data face, and the
// blocks they hand their writers, which the RawDataMessage a block is sent
// in frees again (RawDataMessage::Block).

#include "core/contract/IHvSendData.h"
#include "foundation/StdPoG.h"

#include <cstdint>

class SendDataStage : public StdPoG, public IHvSendData {
public:
    // Declared again so that the two faces share one unambiguous set;
    // HvObject supplies them.
    void* QueryInterface(const char* const& name) override = 0;
    void AddRef() override = 0;
    void Release() override = 0;

    IHvSendData* send_face() { return this; }

protected:
    SendDataStage() = default;
    ~SendDataStage() override = default;

    // A new block of size bytes in *buffer: send_ok, or send_no_memory (a
    // null buffer, a negative size or no memory).
    static int32_t allocate_block(void** buffer, int32_t size);
    static void free_block(void* buffer);
};
