/*
 * Recognises the server's own page files by their first four bytes and supplies the per-job data
 * for them. A match carries a new data object tied to this type, so the type must outlive the jobs
 * that use it. Asking for a pipeline always throws.
 */
#include "hvf/HVFRIPType.h"

#include "core/contract/IHvJobInfo.h"
#include "foundation/HvObject.h"
#include "foundation/osl_exception.h"
#include "hvf/HVFRIPData.h"

namespace {

constexpr int32_t mac_type_binary = 0x42494E41;   // 'BINA'
constexpr int32_t mac_type_hvf_page = 0x48765049; // 'HvPI'
constexpr uint8_t variant_magic = 66;             // 'B'

} // namespace

HVFRIPType::HVFRIPType() : StdRIPType(type_name, L"Halvion Intermediate File") {}

void HVFRIPType::get_file_types(std::vector<int32_t>& types) {
    // Assignment replaces whatever the caller's list held.
    types = {mac_type_binary, mac_type_hvf_page};
}

void HVFRIPType::get_extensions(std::vector<std::wstring>& extensions) {
    extensions = {L"hvf"};
}

RIPTypeMatch HVFRIPType::identify(const uint8_t* header, int32_t length, const std::wstring&) {
    RIPTypeMatch match;
    // Bytes 0 to 3 are read below, so a shorter header gets the default match, without data.
    if (header == nullptr || length < 4)
        return match;
    // The magic is a 16-bit 66, so its low byte comes third in little-endian files and fourth in
    // big-endian ones. The comparison is case-sensitive, which keeps standard "II" and "MM" files
    // out.
    const bool little = header[0] == 'i' && header[1] == 'i' && header[2] == variant_magic;
    const bool big = header[0] == 'm' && header[1] == 'm' && header[3] == variant_magic;
    if (little || big) {
        match.certainty = RIPTypeMatch::certain;
        match.data = create_rip_data();
    }
    return match;
}

InterfacePtr<IHvRIPData> HVFRIPType::create_rip_data() {
    return InterfacePtr<IHvRIPData>(new HvObject<HVFRIPData>(this), false);
}

InterfacePtr<IPoG> HVFRIPType::create_pipeline(InterfacePtr<IHvJobInfo> job,
                                               InterfacePtr<IHvRIPData> data) {
    job.release();
    data.release();
    throw osl_logic_error(L"Cannot create HVF processor implicitly.");
}
