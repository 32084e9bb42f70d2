#pragma once
// What a legal file name is, and how a name is repaired.
//
// A file name may not hold the nine characters \ / : * ? " < > |, nor the
// private-use characters U+F020 to U+F027 that file servers for Macintosh
// clients put into names in place of characters Windows refuses.

#include <string>

// The nine characters, with two blanks between each and the next for messages
// to the user (display true), or without (display false, the checking text).
// Built on first use and kept for the run.
const std::wstring& illegal_name_chars_text(bool display);

// ? " / \ < > * | : ; and tab each become "_".
void replace_illegal_name_chars(std::wstring& name);
// False when name holds a character of the checking text or of U+F020..U+F027.
bool has_legal_name_chars(const std::wstring& name);
// Every character has_legal_name_chars refuses becomes "_".
void make_legal_file_name(std::wstring& name);

// The file name of path must pass has_legal_name_chars; its folder part may hold
// one colon, as its second character (a drive letter), and none of * ? " < >
// | (separators are allowed there).
bool is_legal_file_name(const std::wstring& path);

// One component of a folder path: not empty, not beginning or ending with a
// tab, blank or ".", holding none of " * / : < > ? \ |.
bool is_legal_path_component(const std::wstring& component);

// Every character is a blank or alphanumeric (true for "").
bool is_plain_name(const std::wstring& name);
