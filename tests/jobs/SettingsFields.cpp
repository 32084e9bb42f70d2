/*
 * Fills, compares, reads, writes and spells out JobSettings records for the settings tests. One
 * table pairs a field's name with its member pointer; distinct_settings, differing_fields and
 * expect_same_settings walk it, so they cover just the fields listed there. A second table gives
 * the order and the versions of the stored form, and stored_form follows it to build a record of a
 * chosen version without calling JobSettings::write. read_settings and written_settings go through
 * JobSettings itself and a MemArchive. A new stored field needs an entry in both tables.
 */
#include "SettingsFields.h"

#include "RecordBytes.h"

#include "foundation/ArchiveValues.h"
#include "foundation/MemArchive.h"
#include "platform/Unicode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace settings_test {

namespace {

#define FIELD(name)                                                                                \
    SettingsField {                                                                                \
#name, &JobSettings::name                                                                  \
    }

// The order here decides only the values given by distinct_settings and the order in which names
// are reported; the stored order is that of layout(). A member left out is not filled, and a
// mismatch in it goes unnoticed.
const std::vector<SettingsField> fields = {
    FIELD(resolution_x),
    FIELD(resolution_y),
    FIELD(input_slot),
    FIELD(copies),
    FIELD(page_size),
    FIELD(first_page),
    FIELD(last_page),
    FIELD(page_range),
    FIELD(pdf_password),
    FIELD(scale),
    FIELD(scale_to_fit),
    FIELD(rotation),
    FIELD(delete_input),
    FIELD(printer_type_name),
    FIELD(extra_text),
    FIELD(link_profile),
    FIELD(cmyk_link),
    FIELD(link_profile_description),
    FIELD(cmyk_link_description),
    FIELD(source_link_profile),
    FIELD(cmyk_source),
    FIELD(destination_profile),
    FIELD(source_link_description),
    FIELD(cmyk_source_description),
    FIELD(destination_description),
    FIELD(gray_adjustment),
    FIELD(colour_mode),
    FIELD(clear_cmyk_source),
    FIELD(rendering_intent),
    FIELD(rgb_source),
    FIELD(media_type),
    FIELD(recombine_separations),
    FIELD(anti_aliasing),
    FIELD(sharpness),
    FIELD(keep_ripped),
    FIELD(rip_only),
    FIELD(control_scale),
    FIELD(k_control_scale),
    FIELD(extra_flag_1),
    FIELD(hold_for_preview),
    FIELD(varl_proof),
    FIELD(create_preview),
    FIELD(job_slug),
    FIELD(job_slug_value_1),
    FIELD(job_slug_value_2),
    FIELD(proof_mark),
    FIELD(proof_mark_value_1),
    FIELD(proof_mark_value_2),
    FIELD(duplexing),
    FIELD(extra_flag_2),
    FIELD(collate),
    FIELD(stapling),
    FIELD(extra_flag_3),
    FIELD(reverse_order),
    FIELD(extra_flag_4),
    FIELD(require_calibration),
    FIELD(create_archive),
    FIELD(archive_input),
    FIELD(archive_ripped),
    FIELD(archive_path),
    FIELD(output_bin),
    FIELD(tracking_code),
    FIELD(tracking_description),
    FIELD(no_input_slot),
};

#undef FIELD

// One place of the stored form: a field, or a bool that readers drop. The
// field is there from version `from` on; versions from `older_from` up to it
// hold a dropped bool in its place instead.
struct Place {
    std::optional<FieldRef> field;
    int32_t from;
    // Zero means that nothing stood in this place before `from`.
    int32_t older_from = 0;
    // Inclusive, and looked at only for a dropped bool, which is there while from <= version <=
    // until.
    int32_t until = 1000;
};

Place at(FieldRef f, int32_t from, int32_t older_from = 0) {
    return Place{f, from, older_from};
}
Place dropped(int32_t from, int32_t until = 1000) {
    return Place{std::nullopt, from, 0, until};
}

// Positions 2 to 67 of the stored form, in stream order.
const std::vector<Place>& layout() {
    using S = JobSettings;
    // Entries stand in stream order, so moving one shifts the bytes after it. input_slot, with 4
    // and 1, is a false bool in versions 1 to 3 and the field from 4 on. stapling, with 9 and 3,
    // is absent in versions 1 and 2, a bool in 3 to 8 and the field from 9 on. dropped(1, 2) puts
    // a bool into versions 1 and 2 only, dropped(5) into 5 and later.
    static const std::vector<Place> places = {
        at(&S::resolution_x, 1),
        at(&S::resolution_y, 1),
        at(&S::input_slot, 4, 1),
        at(&S::copies, 1),
        at(&S::page_size, 1),
        at(&S::first_page, 1),
        at(&S::last_page, 1),
        at(&S::page_range, 1),
        at(&S::pdf_password, 2),
        at(&S::scale, 1),
        at(&S::scale_to_fit, 1),
        at(&S::rotation, 1),
        at(&S::delete_input, 1),
        at(&S::printer_type_name, 1),
        at(&S::extra_text, 1),
        at(&S::media_type, 1),
        at(&S::anti_aliasing, 1),
        at(&S::sharpness, 1),
        at(&S::keep_ripped, 1),
        at(&S::rip_only, 1),
        at(&S::control_scale, 1),
        at(&S::extra_flag_1, 1),
        at(&S::hold_for_preview, 1),
        at(&S::varl_proof, 1),
        at(&S::create_preview, 1),
        dropped(1, 2),
        dropped(1, 2),
        at(&S::colour_mode, 3),
        at(&S::clear_cmyk_source, 3),
        at(&S::source_link_profile, 3),
        at(&S::cmyk_source, 3),
        at(&S::destination_profile, 3),
        at(&S::rendering_intent, 3),
        at(&S::link_profile, 3),
        at(&S::cmyk_link, 3),
        at(&S::rgb_source, 3),
        at(&S::job_slug, 3),
        at(&S::job_slug_value_1, 5),
        at(&S::job_slug_value_2, 5),
        at(&S::proof_mark, 5),
        at(&S::proof_mark_value_1, 5),
        at(&S::proof_mark_value_2, 5),
        at(&S::duplexing, 3),
        at(&S::extra_flag_2, 3),
        at(&S::collate, 3),
        at(&S::stapling, 9, 3),
        at(&S::extra_flag_3, 3),
        at(&S::reverse_order, 3),
        at(&S::extra_flag_4, 3),
        at(&S::require_calibration, 3),
        dropped(5),
        dropped(3),
        at(&S::output_bin, 3),
        at(&S::source_link_description, 3),
        at(&S::cmyk_source_description, 3),
        at(&S::destination_description, 3),
        at(&S::link_profile_description, 3),
        at(&S::cmyk_link_description, 3),
        at(&S::recombine_separations, 6),
        at(&S::gray_adjustment, 3),
        at(&S::k_control_scale, 3),
        at(&S::tracking_code, 6),
        at(&S::tracking_description, 6),
        at(&S::create_archive, 7),
        at(&S::archive_input, 10),
        at(&S::archive_ripped, 10),
        at(&S::archive_path, 10),
        at(&S::no_input_slot, 8),
    };
    return places;
}

// Little-endian values as the archive stores them on this machine.
using Bytes = job_test::RecordBytes;

// The branch is chosen at compile time because a wide string cannot be inserted into a narrow
// stream; it goes through UTF-8 instead.
template <class T>
std::string text_of(const T& value) {
    if constexpr (std::is_same_v<T, std::wstring>) {
        return platform::to_utf8(value);
    } else {
        std::ostringstream s;
        s << value;
        return s.str();
    }
}

} // namespace

const std::vector<SettingsField>& settings_fields() {
    return fields;
}

// The running number keeps fields of one type apart, so two swapped ones show up: in tenth place a
// double would become 110.5 and an int32_t 1010, and pdf_password, in ninth, starts with "text 9".
// A bool has no third value, so it is flipped from its default; a reader that skips it is noticed,
// but two swapped bools with equal values are not.
JobSettings distinct_settings() {
    JobSettings s;
    int n = 0;
    for (const SettingsField& f : fields) {
        ++n;
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(s.*member)>;
                if constexpr (std::is_same_v<T, double>)
                    s.*member = 100.5 + n;
                else if constexpr (std::is_same_v<T, int32_t>)
                    s.*member = 1000 + n;
                else if constexpr (std::is_same_v<T, bool>)
                    s.*member = !(s.*member);
                else
                    s.*member = L"text " + std::to_wstring(n) + L" \u00e9\u4e2d";
            },
            f.member);
    }
    return s;
}

std::vector<std::string> differing_fields(const JobSettings& a, const JobSettings& b) {
    std::vector<std::string> names;
    for (const SettingsField& f : fields) {
        std::visit(
            [&](auto member) {
                if (!(a.*member == b.*member))
                    names.push_back(f.name);
            },
            f.member);
    }
    return names;
}

// A mismatch is a non-fatal failure, so one run reports all the differing fields by name. Doubles
// must match exactly.
void expect_same_settings(const JobSettings& expected, const JobSettings& actual) {
    for (const SettingsField& f : fields) {
        std::visit(
            [&](auto member) {
                EXPECT_TRUE(expected.*member == actual.*member)
                    << f.name << ": got " << text_of(actual.*member) << ", expected "
                    << text_of(expected.*member);
            },
            f.member);
    }
}

// A field the version does not have yet adds no bytes, or a false bool where older_from allows it:
// version 1 has nothing in the place of pdf_password, which starts at 2. stored_password is
// written instead of source.pdf_password, so the caller decides what text stands there.
std::string stored_form(const JobSettings& source, int32_t version,
                        const std::wstring& stored_password) {
    Bytes b;
    b.raw(uint32_t(0x04030201));
    b.put(version);
    for (const Place& p : layout()) {
        if (p.field && version >= p.from) {
            std::visit(
                [&](auto member) {
                    // The type test has to come first and at compile time: pointers to members of
                    // different types cannot be compared, so without it the lambda would not
                    // compile for the number and bool fields.
                    if constexpr (std::is_same_v<decltype(member), std::wstring JobSettings::*>) {
                        if (member == &JobSettings::pdf_password) {
                            b.put(stored_password);
                            return;
                        }
                    }
                    b.put(source.*member);
                },
                *p.field);
        } else if (p.field && p.older_from != 0 && version >= p.older_from) {
            b.put(false);
        } else if (!p.field && version >= p.from && version <= p.until) {
            b.put(false);
        }
    }
    return b.out;
}

// The bytes are copied into a heap block because the archive takes over its ownership.
JobSettings read_settings(const std::string& bytes) {
    MemArchive::Block block(new uint8_t[bytes.size()]);
    std::memcpy(block.get(), bytes.data(), bytes.size());
    MemArchive archive(std::move(block), uint32_t(bytes.size()));
    JobSettings settings;
    settings.read(archive);
    return settings;
}

std::string written_settings(const JobSettings& settings, SettingsForm form) {
    MemArchive archive;
    settings.write(archive, form);
    MemArchive::Block block;
    uint32_t length = 0;
    archive.detach(block, length);
    // Built with the explicit length, since a record holds zero bytes, at which a C string would
    // end early.
    return std::string(reinterpret_cast<const char*>(block.get()), length);
}

} // namespace settings_test
