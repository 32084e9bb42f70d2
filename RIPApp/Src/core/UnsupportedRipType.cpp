#include "core/UnsupportedRipType.h"

#include "core/ForeignFormats.h"
#include "core/UnsupportedRIPData.h"
#include "core/contract/IHvJobInfo.h"
#include "foundation/HvObject.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"

#include <algorithm>
#include <span>

namespace {

constexpr uint32_t refused_format_text = 956;

[[noreturn]] void refuse(const std::wstring& format) {
    throw osl_bad_file_error(format_text1(refused_format_text, format));
}

} // namespace

UnsupportedRipType::UnsupportedRipType(JobArchiveProbe probe)
    : StdRIPType(type_name, L"Unsupported File Format"), probe_(std::move(probe)) {}

RIPTypeMatch UnsupportedRipType::identify(const uint8_t* header, int32_t length,
                                          const std::wstring& path) {
    if (probe_ && probe_(path))
        refuse(L"HVA");
    const size_t size = header != nullptr ? size_t(std::max(length, int32_t(0))) : 0;
    if (const auto format = foreign_format_name(std::span<const uint8_t>(header, size)))
        refuse(*format);
    return {};
}

InterfacePtr<IHvRIPData> UnsupportedRipType::create_rip_data() {
    return InterfacePtr<IHvRIPData>(new HvObject<UnsupportedRIPData>(this), false);
}

InterfacePtr<IPoG> UnsupportedRipType::create_pipeline(InterfacePtr<IHvJobInfo> job,
                                                       InterfacePtr<IHvRIPData> data) {
    job.release();
    data.release();
    throw osl_logic_error(L"Cannot create UnsupportedRipType processor.");
}
