#pragma once
// The user roles: 0 (Administrator), 1 (Operator) and 2 (the least rights),
// whether roles are enabled, the role the server starts in, and the password
// verifiers of roles 0 and 1. Role 2 has no password.
//
// The record text kept in the preferences is
//     enabled,3,start role,2,NNverifier0,NNverifier1
// with NN the entry's length in two digits; an empty entry is no password.
// Records written before verifiers held the passwords themselves (at most 20
// characters); reading one turns each into a verifier and marks the record
// changed, so the next commit replaces it. No password is kept, only its
// verifier (PasswordVerifier.h).
//
// The roles are read and changed on the user-interface thread and read by the
// option model; there is no lock.

#include <cstdint>
#include <string>

class CRoles {
public:
    static constexpr int32_t action_count = 35;
    static constexpr int32_t max_entry_length = 99;
    static constexpr size_t max_password_length = 20;

    CRoles() = default;
    virtual ~CRoles() = default;
    CRoles(const CRoles&) = default;
    CRoles& operator=(const CRoles&) = default;

    void set_passwords_enabled(bool enabled);
    bool get_passwords_enabled() const { return enabled_; }
    // 0..2; other numbers are ignored.
    void set_default_role(int32_t role);
    int32_t get_default_role() const { return start_role_; }
    void set_current_role(int32_t role);
    int32_t get_current_role() const { return current_role_; }
    // Roles enabled, role 0..2 and not the current one.
    bool needs_password(int32_t role) const;

    // Roles 0 and 1: the role's verifier becomes that of password; an empty
    // password removes it. Other roles are ignored.
    void set_password(int32_t role, const std::wstring& password);
    // Roles 0 and 1: true when the role has no password and password is empty,
    // or when password gives the role's verifier. False for other roles.
    bool check_password(int32_t role, const std::wstring& password) const;
    // The stored verifier unchanged, for carrying unchanged passwords; empty
    // for other roles. The setter ignores other roles and texts too long for
    // an entry.
    std::wstring get_password_verifier(int32_t role) const;
    void set_password_verifier(int32_t role, const std::wstring& verifier);

    void set_damaged(bool damaged) { damaged_ = damaged; }
    bool is_damaged() const { return damaged_; }
    bool is_read() const { return read_; }
    bool is_changed() const { return changed_; }

    // Takes a record; false, nothing changed, when it is not one.
    bool parse(const wchar_t* text);
    // Writes the record into buffer (capacity in characters, with the
    // terminator) and answers its length with the terminator; 0 when the
    // record is damaged; the negated needed size when buffer is null or too
    // small. An empty text is written first whenever there is room for it.
    int32_t format(wchar_t* buffer, int32_t capacity) const;

private:
    bool damaged_ = false;
    bool read_ = false;
    bool changed_ = false;
    bool enabled_ = false;
    int32_t current_role_ = 0;
    int32_t start_role_ = 0;
    std::wstring verifiers_[2];
};

// The process's roles, made on first use.
CRoles& get_roles();

// Whether role may take action (0..34): the table's highest role for the
// action is not below role. False for an action outside the table.
bool has_permission(int32_t action, int32_t role);

// Catalogue texts 871 to 873 for roles 0 to 2; empty for other numbers.
std::wstring get_role_name(int32_t role);
