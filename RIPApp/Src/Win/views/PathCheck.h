#pragma once
// The form of a folder path a user types into the folder browser, and the
// folder made on the spot when it is missing.
//
// What the drive-letter rule becomes here: there are no drive letters or
// network names; every folder hangs below the one root "/", so a path must
// be absolute (begin with "/"), and "/" alone is the drive root, which always
// exists. A network share is a folder where it is mounted, so it needs no
// form of its own, and "//server" is refused like any empty folder name.
// Names keep their case: the system tells "Proofs" from "proofs".
//
// Each folder name must not be empty (so no "//" inside and no "/" at the
// end), must not begin or end with a blank, a tab or a dot, and must not
// hold any of " * : < > ? \ |. Those are allowed by the system but not by
// the machines that reach the server's folders over the network, and ":" is
// the separator of the server's own path notation.

#include <functional>
#include <string>

enum class PathCheck { valid = 0, bad_form = 1, not_creatable = 2 };

// With create false only the form is checked; with create every missing
// folder of the path is made, and not_creatable answers a level that could
// not be made or is not a folder afterwards.
PathCheck CheckPath(const std::wstring& path, bool create);

// What ValidatePath asks and tells its user.
struct PathPrompts {
    // A refusal: the text is catalogue text 460 (bad form) or 461 (cannot
    // be created) with the path.
    std::function<void(const std::wstring& text)> warn;
    // Catalogue text 459 with the path: whether to create the missing folder.
    std::function<bool(const std::wstring& text)> ask_to_create;
};

// Whether the path may be taken: its form is checked, and a missing folder
// is made when the user says so. Refusals are told through prompts.
bool ValidatePath(const std::wstring& path, const PathPrompts& prompts);
