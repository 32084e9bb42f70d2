// The job settings reader over arbitrary bytes: every record of any version,
// damaged or not, ends in a value or an archive error, without a crash, an
// overflow or a huge allocation; a record that reads writes and reads back
// to the same record.
#include "foundation/MemArchive.h"
#include "foundation/osl_exception.h"
#include "jobs/JobSettings.h"

#include <cstdint>
#include <cstring>

namespace {

MemArchive reading(const uint8_t* data, size_t size) {
    MemArchive::Block block(new uint8_t[size ? size : 1]);
    if (size)
        std::memcpy(block.get(), data, size);
    return MemArchive(std::move(block), uint32_t(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4 || size > UINT32_MAX)
        return 0;
    JobSettings settings;
    try {
        MemArchive archive = reading(data, size);
        settings.read(archive);
    } catch (const osl_exception&) {
        return 0;
    }
    MemArchive out;
    settings.write(out, SettingsForm::portable);
    MemArchive::Block block;
    uint32_t length = 0;
    out.detach(block, length);
    MemArchive back(std::move(block), length);
    JobSettings again;
    again.read(back);
    if (again.pdf_password != settings.pdf_password ||
        again.archive_path != settings.archive_path ||
        again.no_input_slot != settings.no_input_slot)
        __builtin_trap();
    return 0;
}
