// The job's stored form, written as version 10; readers take versions 1 to
// 10 (a higher one reads as 10). Every value is an archive value; the settings go
// in the form the caller names, the data object's own settings as the image
// of a memory archive at the end. Counts and lengths come from the file and
// are not trusted: lists and blocks grow as their data arrives, so a damaged
// count runs into the archive's end-of-data error, never into an allocation.
//
// The record is read whole before the job's input type is looked for: a job
// whose type is no longer registered fails, but leaves the archive at the
// start of the next record, so the jobs after it are read correctly.
#include "jobs/Job.h"

#include "core/CoreLog.h"
#include "core/RIPType.h"
#include "core/RIPTypeRegistry.h"
#include "foundation/ArchiveValues.h"
#include "foundation/MemArchive.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"

#include <algorithm>

namespace {

constexpr int32_t written_version = 10;

// Room added per step while a block arrives.
constexpr uint32_t block_step = 64 * 1024;

[[noreturn]] void damaged(const std::wstring& what) {
    throw osl_runtime_error(format_text1(0x40010, what));
}

int32_t read_count(IHvArchive& archive, const wchar_t* what) {
    int32_t count = 0;
    archive >> count;
    if (count < 0)
        damaged(what);
    return count;
}

std::vector<uint8_t> read_block(IHvArchive& archive, int32_t length) {
    std::vector<uint8_t> block;
    while (block.size() < size_t(length)) {
        const size_t step = std::min<size_t>(block_step, size_t(length) - block.size());
        const size_t at = block.size();
        block.resize(at + step);
        archive.Read(block.data() + at, uint32_t(step));
    }
    return block;
}

void read_strings(IHvArchive& archive, std::vector<std::wstring>& list, const wchar_t* what) {
    list.clear();
    for (int32_t i = read_count(archive, what); i > 0; --i) {
        std::wstring text;
        archive >> text;
        list.push_back(std::move(text));
    }
}

void write_strings(IHvArchive& archive, const std::vector<std::wstring>& list) {
    archive << static_cast<int32_t>(list.size());
    for (const std::wstring& text : list)
        archive << text;
}

// A block of bytes preceded by its length.
void write_block(IHvArchive& archive, const uint8_t* data, uint32_t length) {
    archive << static_cast<int32_t>(length);
    if (length > 0)
        archive.Write(data, length);
}

} // namespace

Job::Job(IHvArchive& archive) {
    read(archive);
}

void Job::read(IHvArchive& archive) {
    try {
        int32_t version = 0;
        archive >> version;
        std::vector<uint8_t> data_block;
        if (version >= 1) {
            read_fields(archive, version);
            data_block = read_block(archive, read_count(archive, L"data block length"));
        }
        document_path_fixed = true;
        pages_ripped = 0;
        remove_on_checkin = false;

        RIPType* type = find_rip_type(rip_type_name);
        if (type == nullptr)
            throw osl_runtime_error(format_text1(0x40011, rip_type_name));
        InterfacePtr<IHvRIPData> data = type->create_rip_data();
        if (!data)
            throw osl_runtime_error(format_text1(0x40011, rip_type_name));
        rip_data = data;
        MemArchive::Block block(new uint8_t[data_block.size() ? data_block.size() : 1]);
        std::copy(data_block.begin(), data_block.end(), block.get());
        MemArchive reader(std::move(block), uint32_t(data_block.size()));
        rip_data->ReadSettings(reader);
    } catch (...) {
        // Whatever stopped the read (a memory shortage too) is reported, then passes on.
        log_error_line(!document_path.empty() ? format_text1(258, document_path)
                                              : format_text1(259, std::to_wstring(id)));
        throw;
    }
    restore_state(state);
}

void Job::read_fields(IHvArchive& archive, int32_t version) {
    archive >> id;
    settings.read(archive);
    archive >> rip_type_name;
    if (version >= 3)
        archive >> rip_kind;
    archive >> state >> input_id >> source_name >> submitted_path >> spool_path >> document_path;

    files.clear();
    for (int32_t i = read_count(archive, L"file count"); i > 0; --i) {
        JobFileEntry entry;
        int32_t size = 0;
        archive >> entry.name >> size;
        if (size > 0)
            entry.data = read_block(archive, size);
        files.push_back(std::move(entry));
    }
    read_strings(archive, owned_files, L"owned file count");
    archive >> job_name >> archive_path >> width_pixels >> height_pixels >> width_inches >>
        height_inches >> page_size_known;
    if (version >= 9) {
        archive >> data_size;
    } else {
        int32_t size = 0;
        archive >> size;
        data_size = size;
    }
    archive >> created >> spool_started >> spool_ended >> rip_started >> rip_ended >>
        print_started >> print_ended >> page_count >> printed_count >> clipped >> rotated >>
        effective_scale >> message >> message_flag;
    read_strings(archive, notes, L"note count");
    archive >> converter_flag;
    if (version >= 4)
        archive >> spool_present >> reprintable;
    if (version >= 5)
        archive >> output_index;
    source_kind = source_recreated;
    if (version >= 6) {
        int32_t kind = 0;
        archive >> kind;
        // A Print File job (0) keeps its kind, so that its pages still go
        // once it has printed after a restart.
        if (kind == source_other || kind == source_generated || kind == source_spooled)
            source_kind = kind;
    }
    if (version >= 7)
        archive >> alignment_set >> alignment_1 >> alignment_2 >> alignment_3 >> alignment_4;
    if (version >= 8)
        archive >> resolution_known;
    if (version >= 10)
        archive >> source_identity.device >> source_identity.inode >> source_identity.size >>
            source_identity.modified_ns >> source_identity.changed_ns;
}

void Job::write(IHvArchive& archive, SettingsForm form) const {
    archive << written_version << id;
    settings.write(archive, form);
    archive << rip_type_name << rip_kind << state << input_id << source_name << submitted_path
            << spool_path << document_path;
    archive << static_cast<int32_t>(files.size());
    for (const JobFileEntry& entry : files) {
        archive << entry.name << entry.size();
        if (entry.size() > 0)
            archive.Write(entry.data.data(), uint32_t(entry.size()));
    }
    write_strings(archive, owned_files);
    archive << job_name << archive_path << width_pixels << height_pixels << width_inches
            << height_inches << page_size_known << data_size << created << spool_started
            << spool_ended << rip_started << rip_ended << print_started << print_ended << page_count
            << printed_count << clipped << rotated << effective_scale << message << message_flag;
    write_strings(archive, notes);
    archive << converter_flag << spool_present << reprintable << output_index << source_kind
            << alignment_set << alignment_1 << alignment_2 << alignment_3 << alignment_4
            << resolution_known;
    archive << source_identity.device << source_identity.inode << source_identity.size
            << source_identity.modified_ns << source_identity.changed_ns;

    MemArchive data_archive;
    if (rip_data)
        rip_data->WriteSettings(data_archive);
    MemArchive::Block block;
    uint32_t length = 0;
    data_archive.detach(block, length);
    write_block(archive, block.get(), length);
}
