// The stored forms of the record: versions 1 to 11 read, 10 and 11 written.
//
// Versions 10 and 11 have the same layout; they differ in the password, which
// version 11 holds sealed with this installation's key (DataProtection) and
// version 10 as typed. Older versions lack fields or hold a dropped value in
// their place; the reader follows the history below.
#include "jobs/JobSettings.h"

#include "foundation/ArchiveValues.h"
#include "foundation/osl_exception.h"
#include "jobs/CoreServices_private.h"
#include "jobs/DataProtection.h"

namespace {

constexpr int32_t local_version = 11;
constexpr int32_t portable_version = 10;

// Reads one value and forgets it, which keeps the following reads in step with the stream.
void drop_bool(IHvArchive& archive) {
    bool dropped;
    archive >> dropped;
}

// The password as the local form stores it. A secret that cannot be sealed is
// never written in the clear: the stored form goes without it.
std::wstring sealed_password(const std::wstring& password) {
    // An empty password is stored empty, not sealed, so that opened_password() can tell "no
    // password" from one that cannot be opened and logs nothing for it.
    if (password.empty())
        return password;
    try {
        return installation_protection().protect(password);
    } catch (const osl_exception& e) {
        log_system_error(L"The PDF password of a job was not stored: " + e.what());
        return std::wstring();
    }
}

// Failure arrives in two ways, as an osl_exception or as an empty optional; both end in the same
// log entry and an empty password, so the rest of the record can still be read.
std::wstring opened_password(const std::wstring& stored) {
    if (stored.empty())
        return stored;
    std::optional<std::wstring> password;
    try {
        password = installation_protection().unprotect(stored);
    } catch (const osl_exception&) {
    }
    if (!password) {
        log_system_error(L"A stored PDF password could not be opened on this computer; the job "
                         L"has no PDF password now.");
        return std::wstring();
    }
    return *password;
}

} // namespace

// The values carry no names, so their order and types are the format. A change here needs a new
// version number and a matching branch in read(), or records already stored would be read out of
// step.
IHvArchive& JobSettings::write(IHvArchive& a, SettingsForm form) const {
    const bool local = form == SettingsForm::local;
    a << (local ? local_version : portable_version);
    a << resolution_x << resolution_y << input_slot << copies << page_size << first_page
      << last_page << page_range << (local ? sealed_password(pdf_password) : pdf_password);
    a << scale << scale_to_fit << rotation << delete_input << printer_type_name << extra_text
      << media_type << anti_aliasing << sharpness << keep_ripped << rip_only << control_scale
      << extra_flag_1 << hold_for_preview << varl_proof << create_preview;
    a << colour_mode << clear_cmyk_source << source_link_profile << cmyk_source
      << destination_profile << rendering_intent << link_profile << cmyk_link << rgb_source
      << job_slug;
    a << job_slug_value_1 << job_slug_value_2 << proof_mark << proof_mark_value_1
      << proof_mark_value_2;
    a << duplexing << extra_flag_2 << collate << stapling << extra_flag_3 << reverse_order
      << extra_flag_4 << require_calibration;
    // Two places older readers keep; always false.
    a << false << false;
    a << output_bin << source_link_description << cmyk_source_description << destination_description
      << link_profile_description << cmyk_link_description << recombine_separations
      << gray_adjustment << k_control_scale << tracking_code << tracking_description
      << create_archive << archive_input << archive_ripped << archive_path << no_input_slot;
    return a;
}

// Walks through the values in the order in which the record's version wrote them. Each branch must
// consume exactly what that version holds at that place, as one value too many or too few shifts
// everything after it.
IHvArchive& JobSettings::read(IHvArchive& a) {
    int32_t version;
    a >> version;
    if (version < 1)
        return a;
    // A record of version 12 is thus read as 11: its password is taken as sealed, and values
    // beyond the last one known here stay unread in the archive.
    if (version > local_version)
        version = local_version;

    a >> resolution_x >> resolution_y;
    // Versions 1 to 3 hold a bool where the slot's name now stands; it is dropped and the slot
    // becomes empty.
    if (version >= 4) {
        a >> input_slot;
    } else {
        drop_bool(a);
        input_slot.clear();
    }
    a >> copies >> page_size >> first_page >> last_page >> page_range;
    if (version >= 2) {
        std::wstring stored;
        a >> stored;
        // Only version 11 is sealed; versions 2 to 10 hold the password as typed. Version 1 has
        // none, and the record keeps the one it had.
        pdf_password = version == local_version ? opened_password(stored) : stored;
    }
    a >> scale >> scale_to_fit >> rotation >> delete_input >> printer_type_name >> extra_text >>
        media_type >> anti_aliasing >> sharpness >> keep_ripped >> rip_only >> control_scale >>
        extra_flag_1 >> hold_for_preview >> varl_proof >> create_preview;
    // Versions 1 and 2 end after two more bools. The return also skips the replacements further
    // down, so colour, finishing, tracking and archive fields keep the values they had before the
    // read.
    if (version <= 2) {
        drop_bool(a);
        drop_bool(a);
        return a;
    }

    a >> colour_mode >> clear_cmyk_source >> source_link_profile >> cmyk_source >>
        destination_profile >> rendering_intent >> link_profile >> cmyk_link >> rgb_source >>
        job_slug;
    // Versions 3 and 4 lack these five values, and the fields stay as they were.
    if (version >= 5)
        a >> job_slug_value_1 >> job_slug_value_2 >> proof_mark >> proof_mark_value_1 >>
            proof_mark_value_2;
    a >> duplexing >> extra_flag_2 >> collate;
    // Before version 9 a bool stood in this place; its value is not carried over as a stapling
    // choice.
    if (version >= 9) {
        a >> stapling;
    } else {
        drop_bool(a);
        stapling = 0;
    }
    a >> extra_flag_3 >> reverse_order >> extra_flag_4 >> require_calibration;
    // The first of the two unused places exists from version 5 on, the second in every version
    // that gets this far. Together they take up the two false values that write() puts here.
    if (version >= 5)
        drop_bool(a);
    drop_bool(a);
    a >> output_bin >> source_link_description >> cmyk_source_description >>
        destination_description >> link_profile_description >> cmyk_link_description;
    if (version >= 6)
        a >> recombine_separations;
    else
        recombine_separations = false;
    a >> gray_adjustment >> k_control_scale;
    if (version >= 6) {
        a >> tracking_code >> tracking_description;
    } else {
        tracking_code.clear();
        tracking_description.clear();
    }
    if (version >= 7)
        a >> create_archive;
    else
        create_archive = false;
    // These three came with version 10 but stand before no_input_slot, which is older, so a
    // version 8 or 9 record goes straight from create_archive to no_input_slot.
    if (version >= 10)
        a >> archive_input >> archive_ripped >> archive_path;
    if (version >= 8)
        a >> no_input_slot;
    // Older records have a single archive switch, which now sets both parts: version 7 with
    // create_archive true archives input and ripped data, while versions 3 to 6 get false for all
    // three. The folder is this server's own in either case.
    if (version < 10) {
        archive_input = create_archive;
        archive_ripped = create_archive;
        archive_path = job_archive_folder();
    }
    return a;
}
