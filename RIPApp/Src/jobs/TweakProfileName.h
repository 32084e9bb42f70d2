#pragma once
// The profile a colour tweak file was made for, as a device link is built
// from it: the first string of the tweak file, after the magic "YMtk", the
// type, the twenty control points and the density byte (little-endian, a
// signed 16-bit count of UTF-16 units, then the units). Only that string is
// read; the rest of the tweak belongs to the colour library. Never throws;
// any thread.

#include <cstdint>
#include <span>
#include <string>

// The profile name recorded in the bytes of a tweak file; empty when they are
// no tweak file or end inside the name.
std::wstring read_tweak_profile_name(std::span<const uint8_t> bytes);

// The same for the tweak file at path.
std::wstring tweak_profile_name(const std::wstring& path);
