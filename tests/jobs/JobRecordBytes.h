#pragma once
// The job record's stored form spelled out from its layout table (not from
// the record's writer), a job whose every stored field differs from a new
// job's, and a field-by-field comparison of the stored fields.

#include "jobs/Job.h"

#include <cstdint>
#include <string>

class IHvRIPData;

namespace job_test {

// The record of the given version holding job's values, without the archive's
// byte-order word; the settings as settings_bytes, the data object's block as
// data_block (its own byte-order word first).
std::string job_record(const Job& job, int32_t version, const std::string& settings_bytes,
                       const std::string& data_block);

// The settings of job in the portable form, as a record embeds them.
std::string portable_settings(const Job& job);
// The block a StdRIPData of that kind writes.
std::string std_data_block(int32_t kind);

// Every stored field unlike a new job's, with data.
Job distinct_job(InterfacePtr<IHvRIPData> data);

// One failure per stored field that differs.
void expect_same_stored_fields(const Job& expected, const Job& actual);

// Bytes (byte-order word first) read as a job; the job's failure passes on.
Job read_job(const std::string& bytes);
// The archive image of the job written in the form, byte-order word first.
std::string written_job(const Job& job, SettingsForm form);
// The byte-order word of this machine.
std::string byte_order_word();

} // namespace job_test
