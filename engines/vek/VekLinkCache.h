#pragma once
// The link cache: every link the engine computes is kept as its device-link
// profile in the cache folder the server names ("VEK/Cached Links"), so that
// the next request for the same chain and intent is answered by reading a
// file instead of sampling the chain.
//
// A link's key is the text of what it depends on: a format line, the
// intent, the ink limits, and each profile's path, modification time and
// size. Its file is named by a 64-bit hash of the key, and the key itself is
// kept inside the profile, so a file of another key (a collision, a stale
// or damaged file) is never taken: the link is computed again and the file
// replaced. A profile changed on disk changes the key. Files are written
// beside their name and renamed over it, so a reader never meets half a
// file; the folder is made when missing. Nothing removes old files.

#include "VekClutSampler.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vek_engine {

std::string link_key(const ProfileChain& chain, int intent, const InkLimit& limit);

// The file name of a key: 16 hexadecimal digits and ".icc".
std::string cache_file_name(const std::string& key);

// The bytes of the key's file; nothing when there is none, or it is larger
// than any link could be.
std::optional<std::vector<uint8_t>> read_cached(const std::string& folder, const std::string& key);

// False when the folder cannot be made or the file written; the link stays
// good either way.
bool store_cached(const std::string& folder, const std::string& key,
                  const std::vector<uint8_t>& bytes);

} // namespace vek_engine
