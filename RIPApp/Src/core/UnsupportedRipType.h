#pragma once
// UnsupportedRipType: the built-in input type "Unsupported" that recognises
// file formats the server cannot print and refuses them by name, so that the
// operator learns why a file was not taken. It never accepts a file: it has no
// opinion, or it throws osl_bad_file_error with catalogue text 956 naming the
// format. Made once at start-up, right after the converter types.
//
// A job archive dropped as a print file is refused as "HVA": archives come in
// through their own import. Whether a file is one is asked of the job model's
// archive reader, which start-up hands in.

#include "core/StdRIPType.h"

#include <functional>

class UnsupportedRipType : public StdRIPType {
public:
    // True when the file at the path opens as a job archive for reading.
    using JobArchiveProbe = std::function<bool(const std::wstring& path)>;

    static constexpr const wchar_t* type_name = L"Unsupported";

    // Without a probe, archives are not looked for.
    explicit UnsupportedRipType(JobArchiveProbe probe);

    void get_file_types(std::vector<int32_t>& types) override { types.clear(); }
    void get_extensions(std::vector<std::wstring>& extensions) override { extensions.clear(); }
    RIPTypeMatch identify(const uint8_t* header, int32_t length, const std::wstring& path) override;
    InterfacePtr<IHvRIPData> create_rip_data() override;
    bool can_rip_now() override { return false; }
    // Such jobs never reach a pipeline: osl_logic_error.
    InterfacePtr<IPoG> create_pipeline(InterfacePtr<IHvJobInfo> job,
                                       InterfacePtr<IHvRIPData> data) override;

private:
    JobArchiveProbe probe_;
};
