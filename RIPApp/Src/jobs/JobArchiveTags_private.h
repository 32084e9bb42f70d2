#pragma once
// The tags of a job archive's directories. The first directory describes the
// job, every further one a stored file.

#include <cstdint>

namespace job_archive_tags {

// The job's directory.
constexpr uint16_t tag_version = 0xA001;          // u32: the format version, 1
constexpr uint16_t tag_job_record = 0xA002;       // bytes: the job record in its portable form
constexpr uint16_t tag_has_original = 0xA003;     // u32: the original document is stored
constexpr uint16_t tag_has_intermediate = 0xA004; // u32: the intermediate files are stored

// A stored file's directory.
constexpr uint16_t tag_file_kind = 0xA005; // u32: 1 original, 2 intermediate, else temporary
constexpr uint16_t tag_file_name = 0xA006; // UTF-16 units and a zero: the name without its folder
constexpr uint16_t tag_encoding = 0xA007;  // u32: how the bytes are stored
constexpr uint16_t tag_stored_length = 0xA008; // u32: the stored bytes
constexpr uint16_t tag_file_length = 0xA009;   // u32: the file's length
constexpr uint16_t tag_data_offset = 0xA00A;   // u64: where the stored bytes begin

constexpr uint32_t encoding_deflate = 0xA000;
constexpr uint32_t encoding_stored = 1;

} // namespace job_archive_tags
