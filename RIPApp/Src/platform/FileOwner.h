#pragma once
// The owner of a file, in place of the file's security descriptor and the
// account lookup: the user name the password database gives for its owner.

#include <string>

namespace platform {

// The account name of the owner of path; "" when the file or the account
// cannot be found.
std::wstring file_owner_name(const std::wstring& path);

} // namespace platform
