#pragma once
// RIPType: an input type, the kind of data a job holds and the object that
// turns it into something a raster pipeline can use. Its capability questions
// tell the rest of the server what a job of the type permits; the answers here
// are the base answers that types override.
//
// Types are made and deleted only at start-up and shut-down, on the
// user-interface thread; in between any thread may ask them. A type removes
// its own registry entry when it is deleted (RIPTypeRegistry.h).

#include "core/RIPTypeMatch.h"
#include "core/SettingsLimits.h"
#include "foundation/IPoG.h"
#include "foundation/InterfacePtr.h"

#include <cstdint>
#include <string>
#include <vector>

class IHvJobInfo;
class IHvRIPData;

class RIPType {
public:
    // Stores both texts, which never change; does not register.
    RIPType(std::wstring name, std::wstring description);

    // Replaces types with the Mac file-type codes of files of this type.
    virtual void get_file_types(std::vector<int32_t>& types) = 0;
    // Replaces extensions with the file-name extensions (no dot) of this type.
    virtual void get_extensions(std::vector<std::wstring>& extensions) = 0;
    // Judges a file from its first length bytes and its path.
    virtual RIPTypeMatch identify(const uint8_t* header, int32_t length,
                                  const std::wstring& path) = 0;
    // Removes the registry entry of the name when it is this type.
    virtual ~RIPType();
    // New per-job data of this type with its defaults, one reference for the caller.
    virtual InterfacePtr<IHvRIPData> create_rip_data() = 0;
    virtual std::wstring get_name();
    virtual std::wstring get_description();
    virtual bool allows_anti_aliasing();
    virtual bool allows_rotation();
    virtual bool allows_scaling();
    virtual bool allows_page_range();
    virtual bool allows_gray_options();
    virtual bool allows_pdf_password();
    virtual bool allows_multi_page_options();
    virtual bool allows_separations_choice();
    virtual bool uses_ps_pipeline();
    virtual bool centres_page_image();
    virtual bool can_rip_now();
    // The source stage of a pipeline for the job, one reference for the caller.
    virtual InterfacePtr<IPoG> create_pipeline(InterfacePtr<IHvJobInfo> job,
                                               InterfacePtr<IHvRIPData> data) = 0;
    // The pipeline's source stage has ended, or the pipeline went away first.
    virtual void source_done(InterfacePtr<IPoG> stage);

    // The name the type's data reports; lives as long as the type.
    const std::wstring& name() const { return name_; }

    // What the common restriction forces for this type: anti-aliasing,
    // rotation and scale-to-fit wherever the type does not allow them.
    SettingsLimits common_limits();

    RIPType(const RIPType&) = delete;
    RIPType& operator=(const RIPType&) = delete;

private:
    const std::wstring name_;
    const std::wstring description_;
};
