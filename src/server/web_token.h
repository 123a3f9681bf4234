#pragma once

#include <string>

namespace tyx {

// The secret that web actions carry: 64 hexadecimal digits from the system's random source, kept in
// this file (mode 0600, only its owner reads it).
inline constexpr const char* kWebTokenFileName = "tyx-web.token";

// The token stored in path, made and stored there first when there is none (or no valid one). Empty
// when it can be neither read nor made: web actions are then off.
std::string LoadOrMakeWebToken(const std::string& path);
// The token stored in path, or "" when there is none that is valid.
std::string ReadWebToken(const std::string& path);

} // namespace tyx
