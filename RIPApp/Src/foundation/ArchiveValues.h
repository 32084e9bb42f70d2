#pragma once
// The value operators every record writer and reader uses over an IHvArchive.
//
//   bool                 1 byte: 0xFF true, 0x00 false; any non-zero byte reads as true
//   int32_t, uint32_t    4 bytes, two's complement
//   int64_t, uint64_t    8 bytes, two's complement
//   double               8 bytes, IEEE 754
//   std::wstring         a 32-bit count L of UTF-16 code units, then the L units
//   ArchivePair          two 32-bit integers, the first first
//
// Values are written in this machine's byte order. Reading an archive whose
// byte-order word says the other order reverses the bytes of every number, of
// a string's length and of each of its code units.
//
// A string's length comes from the data and is not trusted: its units are read
// in bounded steps, so a damaged length raises the archive's end-of-data error
// once the data runs out rather than allocating what the length claims.

#include "foundation/IHvArchive.h"

#include <cstdint>
#include <string>
#include <utility>

using ArchivePair = std::pair<int32_t, int32_t>;

IHvArchive& operator<<(IHvArchive& archive, bool value);
IHvArchive& operator<<(IHvArchive& archive, int32_t value);
IHvArchive& operator<<(IHvArchive& archive, uint32_t value);
IHvArchive& operator<<(IHvArchive& archive, int64_t value);
IHvArchive& operator<<(IHvArchive& archive, uint64_t value);
IHvArchive& operator<<(IHvArchive& archive, double value);
IHvArchive& operator<<(IHvArchive& archive, const std::wstring& value);
IHvArchive& operator<<(IHvArchive& archive, const ArchivePair& value);

IHvArchive& operator>>(IHvArchive& archive, bool& value);
IHvArchive& operator>>(IHvArchive& archive, int32_t& value);
IHvArchive& operator>>(IHvArchive& archive, uint32_t& value);
IHvArchive& operator>>(IHvArchive& archive, int64_t& value);
IHvArchive& operator>>(IHvArchive& archive, uint64_t& value);
IHvArchive& operator>>(IHvArchive& archive, double& value);
IHvArchive& operator>>(IHvArchive& archive, std::wstring& value);
IHvArchive& operator>>(IHvArchive& archive, ArchivePair& value);

// A pointer would otherwise be written as a bool: a literal string must be
// made a std::wstring first.
template <class T>
IHvArchive& operator<<(IHvArchive& archive, const T* value) = delete;
