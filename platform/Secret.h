// Protection of the one secret the program keeps (the proxy password): AES-256-GCM with a
// random per-user key held in a mode-0600 file beside the hive. The clear text is never
// written, logged or shown. A key file that others may read is restricted to 0600 when used;
// one of the wrong size, or owned by another user, is damaged: nothing opens with it, and it
// is never overwritten.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The protected form of a text; empty when the key cannot be made or read.
std::vector<uint8_t> ProtectSecret(std::string_view plain);

// The text back; nullopt when the data was not made by ProtectSecret with this user's key
// or has been altered.
std::optional<std::string> UnprotectSecret(const std::vector<uint8_t>& data);

}  // namespace plat
