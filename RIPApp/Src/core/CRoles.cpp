/*
 * Holds the role settings and turns them to and from their one-line record text. parse builds
 * everything in locals and commits only at the end, while format measures before it writes, so a
 * refused call leaves no partial result. Setters that alter saved state raise changed_; choosing
 * the current role does not, because the record has no field for it. Passwords become verifiers on
 * the way in, and checks run against the stored verifier.
 */
#include "core/CRoles.h"

#include "core/PasswordVerifier.h"
#include "core/RandomSource.h"
#include "foundation/TextCatalogue.h"

#include <array>
#include <cwctype>
#include <fmt/format.h>
#include <fmt/xchar.h>
#include <optional>

namespace {

// For each action, the highest role number still allowed to take it.
constexpr std::array<int32_t, CRoles::action_count> permission_table = {
    1, 0, 0, 2, 0, 0, 1, 0, 0, 1, // 0..9
    1, 2, 1, 1, 1, 2, 1, 1, 1, 2, // 10..19
    2, 2, 2, 2, 0, 2, 0, 2, 1, 1, // 20..29
    2, 2, 1, 1, 1,                // 30..34
};

constexpr uint32_t role_name_ids[] = {871, 872, 873};

bool has_password_slot(int32_t role) {
    return role == 0 || role == 1;
}

// A decimal number as a scanf "%d" (or "%<width>d") reads it: blanks skipped,
// an optional sign, digits, at most width characters after the blanks.
std::optional<int32_t> scan_int(const std::wstring& text, size_t& pos, size_t width = 10) {
    while (pos < text.size() && std::iswspace(text[pos]))
        ++pos;
    size_t end = pos;
    // The sign counts towards the width, as the digits do, but the skipped blanks do not.
    const size_t limit = pos + width;
    bool negative = false;
    if (end < text.size() && end < limit && (text[end] == L'-' || text[end] == L'+')) {
        negative = text[end] == L'-';
        ++end;
    }
    int64_t value = 0;
    size_t digits = 0;
    while (end < text.size() && end < limit && text[end] >= L'0' && text[end] <= L'9') {
        value = value * 10 + (text[end] - L'0');
        // 2147483648 is refused at its tenth digit, before the cast to 32 bits could change it.
        if (value > INT32_MAX)
            return std::nullopt;
        ++end;
        ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    pos = end;
    return static_cast<int32_t>(negative ? -value : value);
}

bool expect(const std::wstring& text, size_t& pos, wchar_t c) {
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

} // namespace

void CRoles::set_passwords_enabled(bool enabled) {
    enabled_ = enabled;
    changed_ = true;
}

void CRoles::set_default_role(int32_t role) {
    if (role < 0 || role > 2)
        return;
    start_role_ = role;
    changed_ = true;
}

void CRoles::set_current_role(int32_t role) {
    if (role >= 0 && role <= 2)
        current_role_ = role;
}

bool CRoles::needs_password(int32_t role) const {
    return enabled_ && role >= 0 && role <= 2 && role != current_role_;
}

void CRoles::set_password(int32_t role, const std::wstring& password) {
    if (!has_password_slot(role))
        return;
    // An empty password is kept as an empty entry, not as a verifier of empty text, because
    // check_password and the record both read an empty entry as no password.
    verifiers_[role] = password.empty()
                           ? std::wstring()
                           : password_verifier::make(password, random_source(),
                                                     password_verifier::new_verifier_iterations());
    changed_ = true;
}

bool CRoles::check_password(int32_t role, const std::wstring& password) const {
    if (!has_password_slot(role))
        return false;
    if (verifiers_[role].empty())
        return password.empty();
    return password_verifier::matches(verifiers_[role], password);
}

std::wstring CRoles::get_password_verifier(int32_t role) const {
    return has_password_slot(role) ? verifiers_[role] : std::wstring();
}

void CRoles::set_password_verifier(int32_t role, const std::wstring& verifier) {
    // A longer verifier would need three length digits, which the record's two-digit field cannot
    // hold.
    if (!has_password_slot(role) || verifier.size() > static_cast<size_t>(max_entry_length))
        return;
    // Carrying over the same verifier does not mark the record as changed.
    if (verifiers_[role] != verifier)
        changed_ = true;
    verifiers_[role] = verifier;
}

bool CRoles::parse(const wchar_t* record) {
    if (record == nullptr)
        return false;
    const std::wstring text(record);
    // The shortest header, such as 1,3,0,2, already has 7 characters.
    if (text.size() <= 6)
        return false;

    size_t pos = 0;
    std::optional<int32_t> header[4];
    for (int i = 0; i < 4; ++i) {
        if (i > 0 && !expect(text, pos, L','))
            return false;
        header[i] = scan_int(text, pos);
        if (!header[i])
            return false;
    }
    const int32_t enabled = *header[0], count = *header[1], start = *header[2],
                  passwords = *header[3];
    if ((enabled != 0 && enabled != 1) || count != 3 || start < 0 || start > 2 || passwords != 2)
        return false;

    std::wstring entries[2];
    for (auto& entry : entries) {
        // cursor reads the comma and the length while pos stays on the comma, so the entry starts
        // at pos + 3. For ,03abc the entry is abc and pos moves on by 6.
        size_t cursor = pos;
        if (!expect(text, cursor, L','))
            return false;
        // The width of 2 keeps an entry that begins with a digit out of its length: ,0512345 gives
        // length 5 and entry 12345.
        const auto length = scan_int(text, cursor, 2);
        if (!length || *length < 0 || *length > max_entry_length ||
            text.size() < pos + static_cast<size_t>(*length) + 3)
            return false;
        entry = text.substr(pos + 3, static_cast<size_t>(*length));
        pos += static_cast<size_t>(*length) + 3;
    }

    // Passwords of a record written before verifiers become verifiers now.
    bool had_clear_passwords = false;
    for (auto& entry : entries) {
        if (!entry.empty() && entry.size() <= max_password_length &&
            !password_verifier::is_verifier(entry)) {
            entry = password_verifier::make(entry, random_source(),
                                            password_verifier::new_verifier_iterations());
            had_clear_passwords = true;
        }
    }

    enabled_ = enabled == 1;
    start_role_ = start;
    verifiers_[0] = std::move(entries[0]);
    verifiers_[1] = std::move(entries[1]);
    // With roles disabled the current role is 0, which the permission table allows every action.
    current_role_ = enabled_ ? start_role_ : 0;
    read_ = true;
    changed_ = had_clear_passwords;
    damaged_ = false;
    return true;
}

int32_t CRoles::format(wchar_t* buffer, int32_t capacity) const {
    if (buffer != nullptr && capacity > 0)
        buffer[0] = L'\0';
    if (damaged_)
        return 0;
    // 7 characters for the header and 3 for each entry's comma and length: two empty entries need
    // 13, so the answer is 14, or -14 for a null or short buffer. The sum relies on a one-digit
    // start role and two-digit lengths.
    const int32_t needed =
        7 + static_cast<int32_t>(6 + verifiers_[0].size() + verifiers_[1].size());
    if (buffer == nullptr || capacity < needed + 1)
        return -(needed + 1);
    std::wstring text = fmt::format(L"{},3,{},2", enabled_ ? 1 : 0, start_role_);
    for (const auto& verifier : verifiers_)
        text += fmt::format(L",{:02d}{}", verifier.size(), verifier);
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = L'\0';
    return needed + 1;
}

CRoles& get_roles() {
    static CRoles roles;
    return roles;
}

bool has_permission(int32_t action, int32_t role) {
    if (action < 0 || action >= CRoles::action_count)
        return false;
    // Lower role numbers have more rights: action 0 has 1 in the table, so roles 0 and 1 may take
    // it and role 2 may not.
    return permission_table[static_cast<size_t>(action)] >= role;
}

std::wstring get_role_name(int32_t role) {
    if (role < 0 || role > 2)
        return {};
    return get_text(role_name_ids[role]);
}
