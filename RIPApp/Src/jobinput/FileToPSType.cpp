/*
 * Adapts a converter plug-in's type object to the input type interface of the server. Questions
 * about file types, extensions and options are passed on to the plug-in. Identifying a file can
 * yield job data with a new converter in it, and create_pipeline later takes that converter out
 * again to build the stage that runs it. converter_busy_flag is shared by the converter types and
 * not kept per object: create_pipeline sets it, source_done clears it, and can_rip_now answers
 * false in between.
 */
#include "jobinput/FileToPSType.h"

#include "core/ConverterFlags.h"
#include "core/CoreParts.h"
#include "core/FileToPSPoG.h"
#include "core/HvPrinterPluginInfo.h"
#include "core/contract/IHvJobInfo.h"
#include "foundation/HvObject.h"
#include "foundation/MemArchive.h"
#include "jobinput/FileToPSRIPData.h"
#include "jobs/PrinterTypeAccess.h"

namespace {

// Both null cases give an empty text, because a std::wstring must not be built from a null
// pointer.
std::wstring name_of(IHvFileToPSType* type) {
    const wchar_t* name = type != nullptr ? type->GetName() : nullptr;
    return name != nullptr ? name : L"";
}

// The capability numbers the plug-in's Supports answers.
enum Capability : int32_t {
    // These values go to the plug-in unchanged, so they cannot be renumbered to close the gap at
    // 6.
    rotation = 1,
    scaling = 2,
    page_range = 3,
    gray_options = 4,
    pdf_password = 5,
    multi_page_options = 7,
    separations_choice = 8,
    centred_image = 9,
};

// Both capacities count characters including the terminator, so 64 leaves room for a name of 63.
constexpr int32_t printer_type_name_capacity = 64;
constexpr int32_t spool_path_capacity = 512;

} // namespace

FileToPSType::FileToPSType(IHvFileToPSType* type)
    : RIPType(name_of(type), name_of(type)), type_(type) {}

FileToPSType::~FileToPSType() = default;

void FileToPSType::get_file_types(std::vector<int32_t>& types) {
    types.clear();
    const int32_t count = type_->GetFileTypeCount();
    for (int32_t i = 0; i < count; ++i)
        types.push_back(type_->GetFileType(i));
}

void FileToPSType::get_extensions(std::vector<std::wstring>& extensions) {
    extensions.clear();
    const int32_t count = type_->GetExtensionCount();
    for (int32_t i = 0; i < count; ++i) {
        const wchar_t* extension = type_->GetExtension(i);
        // A null extension becomes an empty entry, which keeps the positions equal to the
        // plug-in's indexes.
        extensions.emplace_back(extension != nullptr ? extension : L"");
    }
}

RIPTypeMatch FileToPSType::identify(const uint8_t* header, int32_t length,
                                    const std::wstring& path) {
    MemArchive written;
    RIPTypeMatch match;
    match.certainty = type_->Identify(header, length, path.c_str(), written);
    // With another certainty the match goes back without data, and what the plug-in wrote is
    // dropped.
    if (match.certainty != RIPTypeMatch::possible && match.certainty != RIPTypeMatch::certain)
        return match;
    MemArchive::Block block;
    uint32_t size = 0;
    // The written bytes are handed over to a second archive, from which CreateConverter reads what
    // Identify wrote. The two plug-in calls therefore have to agree on the format.
    written.detach(block, size);
    MemArchive settings(std::move(block), size);
    match.data = create_rip_data();
    // false makes the pointer take over the reference CreateConverter returned; adding another
    // would leak the converter.
    match.data->SetConverter(InterfacePtr<IHvUnknown>(type_->CreateConverter(settings), false));
    return match;
}

InterfacePtr<IHvRIPData> FileToPSType::create_rip_data() {
    return InterfacePtr<IHvRIPData>(new HvObject<FileToPSRIPData>(this), false);
}

bool FileToPSType::supports(int32_t what) {
    return type_->Supports(what);
}
bool FileToPSType::allows_rotation() {
    return supports(rotation);
}
bool FileToPSType::allows_scaling() {
    return supports(scaling);
}
bool FileToPSType::allows_page_range() {
    return supports(page_range);
}
bool FileToPSType::allows_gray_options() {
    return supports(gray_options);
}
bool FileToPSType::allows_pdf_password() {
    return supports(pdf_password);
}
bool FileToPSType::allows_multi_page_options() {
    return supports(multi_page_options);
}
bool FileToPSType::allows_separations_choice() {
    return supports(separations_choice);
}
bool FileToPSType::centres_page_image() {
    return supports(centred_image);
}

bool FileToPSType::can_rip_now() {
    return !converter_busy_flag && !ps_processor_present_flag;
}

InterfacePtr<IPoG> FileToPSType::create_pipeline(InterfacePtr<IHvJobInfo> job,
                                                 InterfacePtr<IHvRIPData> data) {
    InterfacePtr<IHvFileToPS> converter;
    // Missing data, or data without a converter, leaves this null and leads to the spool file
    // reader below.
    if (data)
        converter = data->GetConverter().query<IHvFileToPS>();
    InterfacePtr<IPoG> stage;
    if (converter) {
        wchar_t type_name[printer_type_name_capacity] = {};
        if (job)
            job->GetPrinterTypeName(type_name, printer_type_name_capacity);
        // Ends the text even if the call filled the whole array.
        type_name[printer_type_name_capacity - 1] = L'\0';
        // A printer type that is gone leaves the converter a description
        // without PPD data rather than no description at all.
        const StdPPDInfo* ppd = nullptr;
        // Owns the description that ppd merely points into, so it must stay in scope as long as
        // ppd is used.
        InterfacePtr<IHvPPDInfo> held;
        if (IPrinterTypeAccess* printer_type = find_loaded_printer_type(type_name)) {
            held = printer_type->get_ppd_info();
            // A description of another class makes the cast null, which leads to the same empty
            // description as a printer type that was not found.
            ppd = dynamic_cast<const StdPPDInfo*>(held.get());
        }
        if (ppd == nullptr) {
            auto* empty = new HvObject<StdPPDInfo>();
            held = InterfacePtr<IHvPPDInfo>(empty, false);
            ppd = empty;
        }
        InterfacePtr<HvPrinterPluginInfo> printer(new HvObject<HvPrinterPluginInfo>(*ppd, 0),
                                                  false);
        auto* converter_stage = new HvObject<FileToPSPoG>();
        // The stage is owned before set_up runs, so an exception there still releases it. The raw
        // pointer is kept because set_up is called on the concrete class.
        stage = InterfacePtr<IPoG>(static_cast<IPoG*>(converter_stage), false);
        converter_stage->set_up(job, converter, printer);
    } else {
        wchar_t spool_path[spool_path_capacity] = {};
        if (job)
            job->GetSpoolFilePath(spool_path, spool_path_capacity);
        spool_path[spool_path_capacity - 1] = L'\0';
        if (const auto& make_reader = core_parts().make_spool_file_reader)
            stage = make_reader(job, data, spool_path);
    }
    // Set last, so that an exception while the stage is built leaves the flag as it was.
    converter_busy_flag = true;
    return stage;
}

void FileToPSType::source_done(InterfacePtr<IPoG> stage) {
    // The reference goes before the flag, so can_rip_now does not answer true while this call
    // still holds the stage.
    stage.release();
    converter_busy_flag = false;
}

InterfacePtr<IHvUnknown> FileToPSType::create_converter(IHvArchive& archive) {
    return InterfacePtr<IHvUnknown>(type_->CreateConverter(archive), false);
}
