#pragma once
// FileToPSType: an input type offered by a converter plug-in, one per object
// of registration type "FileToPSType". Plain PostScript is one of them, the
// type named "PostScript". Its jobs' data (FileToPSRIPData) carries the job's
// converter object; a job without one is read from its spool file as it is.
//
// load_file_to_ps_types makes them at start-up and unload_file_to_ps_types
// deletes every input type at shut-down, both on the user-interface thread.
// identify runs on the submitting thread, create_pipeline and source_done on
// the Scheduler's and the pipelines'. The converter-busy flag
// (core/ConverterFlags.h) is set by every create_pipeline of a converter type
// and cleared by every source_done.

#include "core/RIPType.h"
#include "core/contract/IHvFileToPSType.h"

#include <string>

class FileToPSType : public RIPType {
public:
    // Adds its own reference; the name and description are the plug-in's name.
    explicit FileToPSType(IHvFileToPSType* type);
    // Releases the plug-in's type object.
    ~FileToPSType() override;

    void get_file_types(std::vector<int32_t>& types) override;
    void get_extensions(std::vector<std::wstring>& extensions) override;
    // The plug-in's certainty; for 2 and 3 new data with the converter the
    // plug-in creates from what it wrote while identifying.
    RIPTypeMatch identify(const uint8_t* header, int32_t length, const std::wstring& path) override;
    InterfacePtr<IHvRIPData> create_rip_data() override;

    bool allows_anti_aliasing() override { return true; }
    bool allows_rotation() override;
    bool allows_scaling() override;
    bool allows_page_range() override;
    bool allows_gray_options() override;
    bool allows_pdf_password() override;
    bool allows_multi_page_options() override;
    bool allows_separations_choice() override;
    bool uses_ps_pipeline() override { return true; }
    bool centres_page_image() override;
    // Neither a conversion nor an interpretation is running.
    bool can_rip_now() override;

    // A converter stage for a job with a converter, else the spool file
    // reader; sets converter-busy.
    InterfacePtr<IPoG> create_pipeline(InterfacePtr<IHvJobInfo> job,
                                       InterfacePtr<IHvRIPData> data) override;
    // Releases the stage and clears converter-busy.
    void source_done(InterfacePtr<IPoG> stage) override;

    // The plug-in's converter for those settings, or null.
    virtual InterfacePtr<IHvUnknown> create_converter(IHvArchive& archive);

private:
    bool supports(int32_t what);

    InterfacePtr<IHvFileToPSType> type_;
};

// Registers a FileToPSType for every converter object the plug-ins offer, in
// registration order; the first of a name wins.
void load_file_to_ps_types();
// Deletes every registered input type, the built-in ones too, and empties the
// registry.
void unload_file_to_ps_types();

struct CoreParts;
// Puts the two above into the core's parts.
void install_converter_parts(CoreParts& parts);
