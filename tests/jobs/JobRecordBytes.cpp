/*
 * Builds the bytes a job record should have and passes jobs through the real reader and writer for
 * comparison. job_record() lays out the fields for a given version; with byte_order_word() in
 * front, its result can be fed to read_job() or compared with what written_job() returns.
 * distinct_job() supplies the values and expect_same_stored_fields() compares two jobs afterwards.
 * A field added to the record belongs in job_record(), distinct_job() and the comparison alike,
 * otherwise a mistake in it goes unnoticed.
 */
#include "JobRecordBytes.h"

#include "RecordBytes.h"
#include "SettingsFields.h"

#include "foundation/MemArchive.h"

#include <gtest/gtest.h>

namespace job_test {

// The value's four bytes all differ, so their order in memory shows the machine's byte order: 01
// 02 03 04 on a little-endian one, 04 03 02 01 on a big-endian one.
std::string byte_order_word() {
    RecordBytes b;
    b.raw(uint32_t(0x04030201));
    return b.out;
}

// The order of the calls is the format. The record carries no field names, so one misplaced or
// missing value shifts whatever follows it. Fields that depend on the version are tested for at
// their own place, which may be in the middle of the record, as with rip_kind.
std::string job_record(const Job& j, int32_t version, const std::string& settings_bytes,
                       const std::string& data_block) {
    RecordBytes b;
    b.put(version);
    b.put(j.id);
    b.bytes(settings_bytes);
    b.put(j.rip_type_name);
    if (version >= 3)
        b.put(j.rip_kind);
    b.put(j.get_state());
    b.put(j.input_id);
    b.put(j.source_name);
    b.put(j.submitted_path);
    b.put(j.spool_path);
    b.put(j.document_path);
    b.put(int32_t(j.files.size()));
    for (const JobFileEntry& f : j.files) {
        b.put(f.name);
        // The length goes ahead of the raw bytes, so an empty file is stored as a name and a zero.
        b.put(f.size());
        b.bytes(std::string(f.data.begin(), f.data.end()));
    }
    b.put(int32_t(j.owned_files.size()));
    for (const std::wstring& f : j.owned_files)
        b.put(f);
    b.put(j.job_name);
    b.put(j.archive_path);
    b.put(j.width_pixels);
    b.put(j.height_pixels);
    b.put(j.width_inches);
    b.put(j.height_inches);
    b.put(j.page_size_known);
    // Before version 9 the size has 32 bits and the cast keeps the low half: the 5 * 2^32 + 7 of
    // distinct_job() would be stored as 7.
    if (version >= 9)
        b.put(j.data_size);
    else
        b.put(int32_t(j.data_size));
    for (int32_t t : {j.created, j.spool_started, j.spool_ended, j.rip_started, j.rip_ended,
                      j.print_started, j.print_ended})
        b.put(t);
    b.put(j.page_count);
    b.put(j.printed_count);
    b.put(j.clipped);
    b.put(j.rotated);
    b.put(j.effective_scale);
    b.put(j.message);
    b.put(j.message_flag);
    b.put(int32_t(j.notes.size()));
    for (const std::wstring& n : j.notes)
        b.put(n);
    b.put(j.converter_flag);
    if (version >= 4) {
        b.put(j.spool_present);
        b.put(j.reprintable);
    }
    if (version >= 5)
        b.put(j.output_index);
    if (version >= 6)
        b.put(j.source_kind);
    if (version >= 7) {
        b.put(j.alignment_set);
        b.put(j.alignment_1);
        b.put(j.alignment_2);
        b.put(j.alignment_3);
        b.put(j.alignment_4);
    }
    if (version >= 8)
        b.put(j.resolution_known);
    if (version >= 10) {
        b.put(j.source_identity.device);
        b.put(j.source_identity.inode);
        b.put(j.source_identity.size);
        b.put(j.source_identity.modified_ns);
        b.put(j.source_identity.changed_ns);
    }
    // The stored length lets a reader step over the block when it has no data object to give it
    // to.
    b.put(int32_t(data_block.size()));
    b.bytes(data_block);
    return b.out;
}

// The settings' first four bytes are left off, because inside a record the byte-order word at the
// very start serves for them too.
std::string portable_settings(const Job& job) {
    return settings_test::stored_form(job.settings, 10, job.settings.pdf_password).substr(4);
}

std::string std_data_block(int32_t kind) {
    RecordBytes b;
    b.raw(uint32_t(0x04030201));
    b.put(int32_t(1));
    b.put(kind);
    return b.out;
}

// Neighbouring fields of one type get different values, such as the seven times counting up from
// 1700000001, so that two swapped fields show up in a comparison.
Job distinct_job(InterfacePtr<IHvRIPData> data) {
    Job j(settings_test::distinct_settings(), 31, Job::source_generated,
          L"/in/Brochure \u00e9t\u00e9.pdf");
    j.set_rip_data(std::move(data));
    j.id = 4711;
    j.set_state(job_state::waiting_to_print);
    // Not part of the record, so job_record() and the comparison leave it out.
    j.printer_id = 0;
    j.archive_path = L"/archives/brochure.hva";
    j.source_name = L"Brochure";
    j.spool_path = L"/spool/4711.ps";
    j.document_path = L"/documents/Brochure.pdf";
    j.add_file(L"/ripped/4711-1.hvf", {1, 2, 3, 0xFF});
    // A file without data checks that a length of zero is written and read.
    j.add_file(L"/ripped/4711-2.hvf", {});
    j.owned_files = {L"/tmp/4711.pyr", L"/tmp/4711.sep"};
    j.job_name = L"Brochure proof";
    j.width_pixels = 5100;
    j.height_pixels = 6600;
    j.width_inches = 8.5;
    j.height_inches = 11.0;
    j.page_size_known = true;
    j.resolution_known = false;
    // Needs more than 32 bits (21474836487), so a size cut to its low half is noticed.
    j.data_size = int64_t(5) << 32 | 7;
    j.created = 1700000001;
    j.spool_started = 1700000002;
    j.spool_ended = 1700000003;
    j.rip_started = 1700000004;
    j.rip_ended = 1700000005;
    j.print_started = 1700000006;
    j.print_ended = 1700000007;
    j.message = L"Paper low";
    j.notes = {L"second note", L"first note"};
    j.page_count = 12;
    j.printed_count = 9;
    j.clipped = true;
    j.rotated = 1;
    j.effective_scale = 0.618;
    j.converter_flag = true;
    j.message_flag = true;
    j.set_alignment(-3, 4, -5, 6);
    j.spool_present = false;
    j.reprintable = false;
    j.output_index = 2;
    // The top bit of a 64-bit value, sizes beyond 32 bits and a negative time show up a field
    // stored too narrow or with the wrong sign.
    j.source_identity = {uint64_t(1) << 40 | 3, uint64_t(1) << 63 | 9, int64_t(5) << 33, -7,
                         1700000000123456789};
    return j;
}

void expect_same_stored_fields(const Job& e, const Job& a) {
// EXPECT_EQ goes on after a failure, so one run names all the differing fields up to the end. The
// argument is pasted behind the dot, which is why get_state() works as well.
#define SAME(field) EXPECT_EQ(e.field, a.field) << #field
    SAME(id);
    settings_test::expect_same_settings(e.settings, a.settings);
    SAME(rip_type_name);
    SAME(rip_kind);
    SAME(get_state());
    SAME(archive_path);
    SAME(input_id);
    SAME(source_kind);
    SAME(source_name);
    SAME(submitted_path);
    SAME(spool_path);
    SAME(document_path);
    // Stops the whole comparison when the counts differ, since the loop below indexes both lists
    // by the first one's size.
    ASSERT_EQ(e.files.size(), a.files.size()) << "files";
    for (size_t i = 0; i < e.files.size(); ++i) {
        EXPECT_EQ(e.files[i].name, a.files[i].name) << "files[" << i << "].name";
        EXPECT_EQ(e.files[i].data, a.files[i].data) << "files[" << i << "].data";
    }
    SAME(owned_files);
    SAME(job_name);
    SAME(width_pixels);
    SAME(height_pixels);
    SAME(width_inches);
    SAME(height_inches);
    SAME(page_size_known);
    SAME(resolution_known);
    SAME(data_size);
    SAME(created);
    SAME(spool_started);
    SAME(spool_ended);
    SAME(rip_started);
    SAME(rip_ended);
    SAME(print_started);
    SAME(print_ended);
    SAME(message);
    SAME(notes);
    SAME(page_count);
    SAME(printed_count);
    SAME(clipped);
    SAME(rotated);
    SAME(effective_scale);
    SAME(converter_flag);
    SAME(message_flag);
    SAME(alignment_set);
    SAME(alignment_1);
    SAME(alignment_2);
    SAME(alignment_3);
    SAME(alignment_4);
    SAME(spool_present);
    SAME(reprintable);
    SAME(output_index);
    SAME(source_identity.device);
    SAME(source_identity.inode);
    SAME(source_identity.size);
    SAME(source_identity.modified_ns);
    SAME(source_identity.changed_ns);
#undef SAME
}

// Copies the bytes into a block that the archive then owns. Bytes left over behind the job are not
// noticed here.
Job read_job(const std::string& bytes) {
    MemArchive::Block block(new uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), block.get());
    MemArchive archive(std::move(block), uint32_t(bytes.size()));
    return Job(archive);
}

std::string written_job(const Job& job, SettingsForm form) {
    MemArchive archive;
    job.write(archive, form);
    MemArchive::Block block;
    uint32_t length = 0;
    archive.detach(block, length);
    // The length is passed explicitly because the image contains zero bytes, at which a plain C
    // string would end.
    return std::string(reinterpret_cast<const char*>(block.get()), length);
}

} // namespace job_test
