#pragma once
// What the job settings tests share: every field of the record by name, a
// record whose every field differs from the defaults, a field-by-field
// comparison, and the record's stored form spelled out from its layout table.

#include "jobs/JobSettings.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace settings_test {

using FieldRef = std::variant<double JobSettings::*, int32_t JobSettings::*, bool JobSettings::*,
                              std::wstring JobSettings::*>;

struct SettingsField {
    const char* name;
    FieldRef member;
};

// All 64 fields in declaration order.
const std::vector<SettingsField>& settings_fields();

// Every field unlike its default and unlike every other field of its type.
JobSettings distinct_settings();

// One failure per differing field, naming it with both values.
void expect_same_settings(const JobSettings& expected, const JobSettings& actual);

// The names of the fields that differ.
std::vector<std::string> differing_fields(const JobSettings& a, const JobSettings& b);

// The stored form of a record of the given version holding the values of
// source, the byte-order word first, built from the layout table of the
// stored form (not from the record's writer). Dropped places hold false. The
// password goes in as stored_password.
std::string stored_form(const JobSettings& source, int32_t version,
                        const std::wstring& stored_password);

// A record read from bytes (byte-order word first) into a default record.
JobSettings read_settings(const std::string& bytes);
// The bytes the record writes in the form, byte-order word first.
std::string written_settings(const JobSettings& settings, SettingsForm form);

} // namespace settings_test
