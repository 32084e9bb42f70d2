#pragma once
// Shortcuts of this platform are symbolic links.

#include <optional>
#include <string>

namespace platform {

// The target of the symbolic link at path, made absolute against the link's
// folder when the link holds a relative one. Nothing when path is not a
// symbolic link or its target does not exist (the link does not resolve).
std::optional<std::wstring> resolve_symbolic_link(const std::wstring& path);

} // namespace platform
