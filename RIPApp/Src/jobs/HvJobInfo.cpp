/*
 * Shows a Job to plug-ins through the IHvJobInfo interface. Most getters read a field of the job
 * or its settings at the time of the call; texts go through copy_to_plugin_buffer into memory the
 * plug-in supplies, while a few return a pointer to the setting's own string. Questions about
 * media, page size and PPD go through ask_printer_type to the settings' printer type, and an
 * absent or failing one yields an empty value. File data requests are passed on to the Job.
 */
#include "jobs/HvJobInfo.h"

#include "core/contract/IHvPPDInfo.h"
#include "foundation/HvObject.h"
#include "jobs/Job.h"
#include "jobs/PrinterTypeAccess.h"

#include <algorithm>
#include <exception>

namespace {

// Asks the settings' printer type; what an absent type, or one that fails,
// answers is the empty value: a plug-in is never thrown at.
template <class T, class Ask>
T ask_printer_type(const JobSettings& settings, Ask ask) {
    try {
        if (IPrinterTypeAccess* type = settings.get_printer_type())
            return ask(*type);
    } catch (const std::exception&) {
    }
    // Reached when there is no printer type and also after a caught exception. For the types asked
    // for here, T{} is an empty string, 0.0 or a null pointer.
    return T{};
}

// A plug-in may pass a null key, from which a std::wstring must not be constructed; it becomes an
// empty key.
std::wstring key_text(const wchar_t* key) {
    return key != nullptr ? std::wstring(key) : std::wstring();
}

} // namespace

// length counts characters, including the terminator. The whole buffer is written: "Letter" into
// 10 gives six letters and four nulls, while into 4 it gives "Let" and a null. The plug-in gets no
// sign that a text was cut.
void copy_to_plugin_buffer(const std::wstring& text, wchar_t* buffer, int32_t length) {
    // Besides a null buffer, this stops a zero or negative length, which would break the
    // conversion to size_t and the index capacity - 1 below.
    if (buffer == nullptr || length < 1)
        return;
    const size_t capacity = size_t(length);
    const size_t count = std::min(text.size(), capacity);
    std::copy_n(text.data(), count, buffer);
    std::fill(buffer + count, buffer + capacity, L'\0');
    // Needed when the text is as long as the buffer or longer, as the fill above then has nothing
    // left to write.
    buffer[capacity - 1] = L'\0';
}

InterfacePtr<IHvJobInfo> HvJobInfo::create(Job& job) {
    return InterfacePtr<IHvJobInfo>(new HvObject<HvJobInfo>(job), false);
}

// The cast to IHvJobInfo* comes before the conversion to void*, which loses the type: the caller
// has to receive the address of the interface part, not of the whole object. An unknown name gives
// null.
void* HvJobInfo::find_interface(const char* const& name) {
    if (is_unknown_interface(name) || names_interface(name, IHvJobInfo::interface_name))
        return static_cast<IHvJobInfo*>(this);
    return nullptr;
}

int32_t HvJobInfo::GetJobId() {
    return job_.id;
}
void HvJobInfo::GetDocumentPath(wchar_t* b, int32_t n) {
    copy_to_plugin_buffer(job_.document_path, b, n);
}
void HvJobInfo::GetJobName(wchar_t* b, int32_t n) {
    copy_to_plugin_buffer(job_.get_display_name(true), b, n);
}
void HvJobInfo::GetSpoolFilePath(wchar_t* b, int32_t n) {
    copy_to_plugin_buffer(job_.spool_path, b, n);
}
bool HvJobInfo::GetPageRangeFlag() {
    return job_.settings.page_range;
}
// Case-sensitive, whatever the printer type calls its slots.
bool HvJobInfo::IsManualFeed() {
    // The word may stand anywhere in the slot name: "Manual Feed" and "TrayManual" match, "manual
    // feed" does not.
    return job_.settings.input_slot.find(L"Manual") != std::wstring::npos;
}
// The page numbers are returned whatever GetPageRangeFlag answers, so a plug-in has to ask for the
// flag as well.
int32_t HvJobInfo::GetFirstPage() {
    return job_.settings.first_page;
}
int32_t HvJobInfo::GetLastPage() {
    return job_.settings.last_page;
}
void HvJobInfo::GetPDFPassword(wchar_t* b, int32_t n) {
    copy_to_plugin_buffer(job_.settings.pdf_password, b, n);
}

// Either pointer may be null when the plug-in wants only one axis.
void HvJobInfo::GetResolution(double* x, double* y) {
    if (x != nullptr)
        *x = job_.settings.resolution_x;
    if (y != nullptr)
        *y = job_.settings.resolution_y;
}

void HvJobInfo::GetMedia(wchar_t* b, int32_t n) {
    copy_to_plugin_buffer(job_.settings.media_type, b, n);
}
int32_t HvJobInfo::GetCopies() {
    return job_.settings.copies;
}
void HvJobInfo::GetPrinterTypeName(wchar_t* b, int32_t n) {
    copy_to_plugin_buffer(job_.settings.printer_type_name, b, n);
}
double HvJobInfo::GetEffectiveScale() {
    return job_.effective_scale;
}
int32_t HvJobInfo::GetRotated() {
    return job_.rotated;
}
int32_t HvJobInfo::GetSlugSetting1() {
    return job_.settings.job_slug_value_1;
}
int32_t HvJobInfo::GetSlugSetting2() {
    return job_.settings.job_slug_value_2;
}
void HvJobInfo::GetGrayControlScale(wchar_t* b, int32_t n) {
    copy_to_plugin_buffer(job_.settings.k_control_scale, b, n);
}
void HvJobInfo::GetCMYKControlScale(wchar_t* b, int32_t n) {
    copy_to_plugin_buffer(job_.settings.control_scale, b, n);
}
int32_t HvJobInfo::GetProofMarkSetting1() {
    return job_.settings.proof_mark_value_1;
}
int32_t HvJobInfo::GetProofMarkSetting2() {
    return job_.settings.proof_mark_value_2;
}
bool HvJobInfo::GetJobSlug() {
    return job_.settings.job_slug;
}

bool HvJobInfo::GetProofMarkApplies() {
    // Working out the answer may throw; the plug-in then gets false, the same as for a mark that
    // does not apply.
    try {
        return job_.proof_mark_applies();
    } catch (const std::exception&) {
        return false;
    }
}

void HvJobInfo::GetSubmittedPath(wchar_t* b, int32_t n) {
    copy_to_plugin_buffer(job_.submitted_path, b, n);
}
int32_t HvJobInfo::GetDuplexing() {
    return job_.settings.duplexing;
}
bool HvJobInfo::GetCollate() {
    return job_.settings.collate;
}
bool HvJobInfo::GetReverseOrder() {
    return job_.settings.reverse_order;
}
int32_t HvJobInfo::GetPageCount() {
    return job_.page_count;
}
bool HvJobInfo::GetHoldForPreview() {
    return job_.settings.hold_for_preview;
}

// The class is not stored with the job: the printer type looks it up from the job's media type.
// Capturing s by reference is sound because the lambda runs before ask_printer_type returns.
void HvJobInfo::GetMediaClass(wchar_t* b, int32_t n) {
    const JobSettings& s = job_.settings;
    copy_to_plugin_buffer(
        ask_printer_type<std::wstring>(
            s, [&](IPrinterTypeAccess& t) { return t.get_media_class(s.media_type); }),
        b, n);
}

// 0.0 also stands for a missing printer type or a failed question, so it does not prove that the
// media has no weight.
double HvJobInfo::GetMediaWeight() {
    const JobSettings& s = job_.settings;
    return ask_printer_type<double>(
        s, [&](IPrinterTypeAccess& t) { return t.get_media_weight(s.media_type); });
}

// Index, buffer and maximum go to the Job unchanged here and in ReadFileData; the Job's methods
// decide what is in range and what is returned.
int32_t HvJobInfo::GetFileDataSize(int32_t index) {
    return job_.get_file_size(index);
}
int32_t HvJobInfo::ReadFileData(int32_t index, uint8_t* buffer, int32_t maximum) {
    return job_.read_file_data(index, buffer, maximum);
}

// The job's page size selects the entry and the plug-in's key the detail wanted. The answer is
// empty text when the printer type is absent or throws.
void HvJobInfo::GetPageSizeInfo(const wchar_t* key, wchar_t* b, int32_t n) {
    const JobSettings& s = job_.settings;
    copy_to_plugin_buffer(ask_printer_type<std::wstring>(s,
                                                         [&](IPrinterTypeAccess& t) {
                                                             return t.get_page_size_info(
                                                                 s.page_size, key_text(key));
                                                         }),
                          b, n);
}

// Works as GetPageSizeInfo does, but looks up the job's media type.
void HvJobInfo::GetMediaInfo(const wchar_t* key, wchar_t* b, int32_t n) {
    const JobSettings& s = job_.settings;
    copy_to_plugin_buffer(ask_printer_type<std::wstring>(s,
                                                         [&](IPrinterTypeAccess& t) {
                                                             return t.get_media_type_info(
                                                                 s.media_type, key_text(key));
                                                         }),
                          b, n);
}

void HvJobInfo::GetOutputBin(wchar_t* b, int32_t n) {
    copy_to_plugin_buffer(job_.settings.output_bin, b, n);
}
bool HvJobInfo::GetRemoveOnCheckIn() {
    return job_.remove_on_checkin;
}
bool HvJobInfo::GetAlignmentSet() {
    return job_.alignment_set;
}
// Both pairs are returned whatever GetAlignmentSet answers; neither method looks at that flag.
HvIntPair HvJobInfo::GetAlignment34() {
    return {job_.alignment_3, job_.alignment_4};
}
HvIntPair HvJobInfo::GetAlignment12() {
    return {job_.alignment_1, job_.alignment_2};
}
int32_t HvJobInfo::GetColorMode() {
    return job_.settings.colour_mode;
}
int32_t HvJobInfo::GetRIPKind() {
    return job_.rip_kind;
}
// Gives the setting as stored, while GetColorAdjustmentName gives what get_gray_adjustment_text
// makes of the settings.
void HvJobInfo::GetColorAdjustmentFile(wchar_t* b, int32_t n) {
    copy_to_plugin_buffer(job_.settings.gray_adjustment, b, n);
}
void HvJobInfo::GetCMYKLink(wchar_t* b, int32_t n) {
    copy_to_plugin_buffer(job_.settings.cmyk_link, b, n);
}
void HvJobInfo::GetColorAdjustmentName(wchar_t* b, int32_t n) {
    copy_to_plugin_buffer(job_.settings.get_gray_adjustment_text(), b, n);
}
void HvJobInfo::GetColorPathText(wchar_t* b, int32_t n) {
    copy_to_plugin_buffer(job_.settings.get_colour_target_text(), b, n);
}
// Returns the setting's own characters, not a copy. The pointer holds only while that string
// exists unchanged, so a plug-in that needs the text longer must copy it.
const wchar_t* HvJobInfo::GetRGBSource() {
    return job_.settings.rgb_source.c_str();
}
void HvJobInfo::GetCMYKSource(wchar_t* b, int32_t n) {
    copy_to_plugin_buffer(job_.settings.cmyk_source, b, n);
}
void HvJobInfo::GetDestinationProfile(wchar_t* b, int32_t n) {
    copy_to_plugin_buffer(job_.settings.destination_profile, b, n);
}
int32_t HvJobInfo::GetRenderingIntent() {
    return job_.settings.rendering_intent;
}

// The printer type holds its own reference, which keeps the pointer valid
// after ours goes.
IHvPPDInfo* HvJobInfo::GetPPDInfo() {
    // T is a raw pointer here, so a plug-in gets null when there is no printer type or the
    // question fails.
    return ask_printer_type<IHvPPDInfo*>(
        job_.settings, [](IPrinterTypeAccess& t) { return t.get_ppd_info().get(); });
}

// Points into the setting, as GetRGBSource does, with the same limit on its lifetime; GetPageSize
// below is alike.
const wchar_t* HvJobInfo::GetInputSlot() {
    return job_.settings.input_slot.c_str();
}
const wchar_t* HvJobInfo::GetPageSize() {
    return job_.settings.page_size.c_str();
}
bool HvJobInfo::GetRecombineSeparations() {
    return job_.settings.recombine_separations;
}
bool HvJobInfo::GetConverterFlag() {
    return job_.converter_flag;
}
bool HvJobInfo::GetScaleToFit() {
    return job_.settings.scale_to_fit;
}
// The scale from the settings, returned even when GetScaleToFit is true. GetEffectiveScale reads a
// separate field of the job.
double HvJobInfo::GetScale() {
    return job_.settings.scale;
}
int32_t HvJobInfo::GetRotation() {
    return job_.settings.rotation;
}
int32_t HvJobInfo::GetAntiAliasing() {
    return job_.settings.anti_aliasing;
}
int32_t HvJobInfo::GetSharpness() {
    return job_.settings.sharpness;
}
int32_t HvJobInfo::GetOutputIndex() {
    return job_.output_index;
}
// The same setting that GetResolution writes through its first pointer; GetResolutionY matches the
// second.
double HvJobInfo::GetResolutionX() {
    return job_.settings.resolution_x;
}
double HvJobInfo::GetResolutionY() {
    return job_.settings.resolution_y;
}
// A setting of its own, not worked out from whether the text of GetInputSlot is empty.
bool HvJobInfo::GetNoInputSlot() {
    return job_.settings.no_input_slot;
}
int32_t HvJobInfo::GetStapling() {
    return job_.settings.stapling;
}
bool HvJobInfo::GetRIPOnly() {
    return job_.settings.rip_only;
}
