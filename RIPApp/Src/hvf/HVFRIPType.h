#pragma once
// HVFRIPType: the built-in input type "HVF" of the server's own page files
// submitted as jobs. It knows them by their private header ("ii" with 66, or
// "mm" with 66); such a job is never rendered again: its settings come from
// the file (HVFRIPData) and the engine prints it from the file as it is,
// so the type makes no pipeline of its own. Made once at start-up (it enters
// the input-type registry itself) and deleted at shut-down.

#include "core/StdRIPType.h"

class HVFRIPType : public StdRIPType {
public:
    static constexpr const wchar_t* type_name = L"HVF";

    HVFRIPType();

    // The Mac file types 'BINA' and 'HvPI'.
    void get_file_types(std::vector<int32_t>& types) override;
    void get_extensions(std::vector<std::wstring>& extensions) override;
    // Certain, with a new HVFRIPData, for the private header; otherwise no
    // opinion. Standard "II"/"MM" TIFF files are not HVF.
    RIPTypeMatch identify(const uint8_t* header, int32_t length, const std::wstring& path) override;
    InterfacePtr<IHvRIPData> create_rip_data() override;
    // Such jobs go straight to printing.
    bool can_rip_now() override { return false; }
    // Releases both and raises osl_logic_error: such jobs get no RIP source.
    InterfacePtr<IPoG> create_pipeline(InterfacePtr<IHvJobInfo> job,
                                       InterfacePtr<IHvRIPData> data) override;
};
