#pragma once
// Finding files whose names the server spells in one case, whatever their case
// on disk, as Windows' file systems do. A name that exists as given is always
// taken as it is; only a name missing in that spelling is looked for without
// regard to case.

#include <optional>
#include <string>

namespace platform {

// The on-disk spelling of name inside folder, or nothing when no entry of the
// folder equals it without regard to case. Where several do, the first the
// folder lists is taken.
std::optional<std::wstring> find_name_no_case(const std::wstring& folder, const std::wstring& name);

// base joined with relative ("/" separated), each component of relative in its
// on-disk spelling. "." and ".." pass through; from the first component that
// does not exist in any case on, the rest is kept as given.
std::wstring resolve_case_below(const std::wstring& base, const std::wstring& relative);

} // namespace platform
