#pragma once
// The stored form of the roles record in the preference value "Roles".
//
// The record, as UTF-16LE with its terminating 0, fills the start of a
// 256-byte block; random bytes fill the rest but the last, which holds the
// record's length in bytes. The block is scrambled by a fixed, keyless,
// reversible transformation (it keeps the record from being read or edited
// by eye, nothing more) and written as 512 upper-case hexadecimal digits.

#include <optional>
#include <string>

class RandomSource;

namespace roles_value {

inline constexpr size_t block_size = 256;
// Characters of a record with its terminator that fit into a block.
inline constexpr size_t max_record_chars = 127;

// The digits for record (without its terminator); empty when the record does
// not fit.
std::wstring encode(const std::wstring& record, RandomSource& random);

// The record from 512 digits of either case; nothing when the value is not
// such a block.
std::optional<std::wstring> decode(const std::wstring& digits);

} // namespace roles_value
