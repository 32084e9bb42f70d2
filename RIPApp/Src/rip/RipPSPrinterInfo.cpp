/*
 * Answers the interpreter's questions about one printer from a copied printer record and the PPD
 * of its type. The constructor looks nothing up. GetPrinterType, GetMediaInfo and GetOutputBin
 * each go through take_type first, which finds the type by name and fills ppd_, so ppd_ must not
 * be read before that call. When the type is not loaded they give an empty result instead of
 * failing.
 */
#include "rip/RipPSPrinterInfo.h"

#include "core/PPDOptionCode.h"
#include "core/contract/HvPrinterFeatures.h"
#include "foundation/HvObject.h"
#include "foundation/StringConversion.h"
#include "jobs/PPDNames.h"
#include "jobs/PrinterTypeAccess.h"
#include "rip/PSCopyText_private.h"
#include "rip/RipPSPrinterTypeInfo.h"

RipPSPrinterInfo::RipPSPrinterInfo(PSPrinterCopy printer) : printer_(std::move(printer)) {}

RipPSPrinterInfo::~RipPSPrinterInfo() = default;

void* RipPSPrinterInfo::find_interface(const char* const& name) {
    if (is_unknown_interface(name) || names_interface(name, IHvPSPrinterInfo::interface_name))
        return static_cast<IHvPSPrinterInfo*>(this);
    return nullptr;
}

IPrinterTypeAccess* RipPSPrinterInfo::take_type() {
    // The lookup runs on each call, but the PPD is fetched only while ppd_ is empty. Once held it
    // stays, even if a later lookup finds no type.
    IPrinterTypeAccess* type = find_loaded_printer_type(printer_.type_name);
    if (type != nullptr && !ppd_)
        ppd_ = type->get_ppd_info();
    return type;
}

InterfacePtr<IHvPSPrinterTypeInfo> RipPSPrinterInfo::GetPrinterType() {
    IPrinterTypeAccess* type = take_type();
    if (type == nullptr)
        return {};
    return InterfacePtr<IHvPSPrinterTypeInfo>(new HvObject<RipPSPrinterTypeInfo>(*type), false);
}

bool RipPSPrinterInfo::GetMediaInfo(int32_t slot, int32_t* page_size_index, bool* a, int32_t,
                                    double* media_weight, bool* b, int32_t, char* media_class,
                                    int32_t class_length, int32_t* c, bool* d) {
    // The checks that return false come before the first write, so a refused slot leaves the
    // caller's variables untouched.
    const std::wstring media_type = printer_.get_slot_media_type(slot);
    if (media_type.empty())
        return false;
    take_type();
    if (!ppd_)
        return false;
    // A slot number outside the PPD's range has no name and so skips the manual test; its media is
    // still reported.
    const char* slot_name =
        slot >= 0 && slot < ppd_->GetInputSlotCount() ? ppd_->GetInputSlotName(slot) : nullptr;
    if (slot_name != nullptr && is_manual_slot(widen(slot_name)))
        return false;

    if (page_size_index != nullptr)
        *page_size_index = ppd_->FindPageSize(narrow(printer_.get_slot_page_size(slot)).c_str());
    if (a != nullptr)
        *a = false;
    if (b != nullptr)
        *b = false;

    const std::string media = narrow(media_type);
    if (media_weight != nullptr)
        *media_weight = get_media_weight(*ppd_.get(), media);
    copy_cut(get_media_class(*ppd_.get(), media), media_class, class_length);
    if (c != nullptr)
        *c = 1;
    if (d != nullptr)
        *d = false;
    return true;
}

void RipPSPrinterInfo::GetOutputBin(int32_t index, char* name, int32_t length, int32_t* a,
                                    bool* b) {
    take_type();
    // Without a PPD, or with an index outside 0 to count - 1, the caller gets an empty name, and
    // the other two outputs are still set.
    const char* bin = ppd_ && index >= 0 && index < ppd_->GetOutputBinCount()
                          ? ppd_->GetOutputBinName(index)
                          : nullptr;
    copy_cut(bin != nullptr ? bin : "", name, length);
    if (a != nullptr)
        *a = 1;
    if (b != nullptr)
        *b = false;
}

bool RipPSPrinterInfo::DoesDuplexing() {
    return printer_.instance && printer_.instance->GetFeature(HvDoesDuplexing) != 0;
}
