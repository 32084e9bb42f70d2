#include "core/FileToPSPoG.h"

#include "foundation/HvObject.h"
#include "foundation/JobMessages.h"
#include "foundation/LocaleGuard.h"
#include "foundation/StageMessages.h"

#include <memory>
#include <new>

void* FileToPSPoG::find_interface(const char* const& name) {
    if (names_interface(name, IHvSendData::interface_name))
        return static_cast<IHvSendData*>(this);
    return StdPoG::find_interface(name);
}

void FileToPSPoG::set_up(InterfacePtr<IHvJobInfo> job, InterfacePtr<IHvFileToPS> converter,
                         InterfacePtr<HvPrinterPluginInfo> printer) {
    job_ = std::move(job);
    converter_ = std::move(converter);
    printer_ = std::move(printer);
}

void FileToPSPoG::put_aux(Message* message) {
    if (aux_destination_)
        aux_destination_->put(message);
    else
        delete message;
}

void FileToPSPoG::process() {
    // The converter and the job belong to a plug-in: they go when the work is
    // done, not when the last reference to this stage goes, which may be on
    // this thread after the plug-in has been unloaded.
    struct ReleaseForeign {
        FileToPSPoG& stage;
        ~ReleaseForeign() {
            stage.converter_.release();
            stage.printer_.release();
            stage.job_.release();
        }
    } release_foreign{*this};
    stop_requested_ = false;
    wchar_t path[path_capacity] = {};
    int32_t job_id = 0;
    if (job_) {
        job_->GetSpoolFilePath(path, path_capacity);
        path[path_capacity - 1] = L'\0';
        job_id = job_->GetJobId();
    }
    put_aux(new JobBeginMessage(id_, job_id, path));
    if (!converter_)
        return;
    // Numbers in the PostScript a converter writes must not follow the
    // operator's language.
    LocaleGuard locale(LC_ALL, "C");
    IHvUnknown* printer =
        printer_ ? static_cast<IHvUnknown*>(printer_->get_printer_info()) : nullptr;
    converter_->Convert(send_face(), job_.get(), printer);
}

void FileToPSPoG::handle_message(Message* message) {
    if (dynamic_cast<StopMessage*>(message) != nullptr) {
        stop_requested_ = true;
        delete message;
        return;
    }
    StdPoG::handle_message(message);
}

int32_t FileToPSPoG::AllocateBuffer(void** buffer, int32_t size) {
    handle_pending_messages();
    if (buffer == nullptr)
        return send_no_memory;
    if (stop_requested_) {
        *buffer = nullptr;
        return send_closed;
    }
    return allocate_block(buffer, size);
}

void FileToPSPoG::FreeBuffer(void* buffer) {
    handle_pending_messages();
    free_block(buffer);
}

int32_t FileToPSPoG::SendBuffer(void* buffer, int32_t length) {
    // Taken first: a message that ends the thread must not leak the block.
    RawDataMessage::Block block(static_cast<uint8_t*>(buffer));
    handle_pending_messages();
    if (stop_requested_) {
        // Refused, the block stays the converter's, as on every stream: the
        // converter frees it, and freeing it here too would free it twice.
        (void)block.release();
        return send_closed;
    }
    if (length <= 0 || !block)
        return send_ok;
    put_aux(new RawDataMessage(std::move(block), length));
    status_ += length;
    return send_ok;
}

void FileToPSPoG::EndData() {
    handle_pending_messages();
    put_aux(new JobEndMessage(id_));
}

void FileToPSPoG::Cancel() {
    handle_pending_messages();
    put_aux(new CancelMessage(id_));
    put_aux(new JobEndMessage(id_));
}

void FileToPSPoG::Abort(const wchar_t* text) {
    handle_pending_messages();
    send(new RTLExceptionMessage({Thread::current_id(), true}, this,
                                 std::wstring(text != nullptr ? text : L"")));
    put_aux(new CancelMessage(id_));
    put_aux(new JobEndMessage(id_));
}
