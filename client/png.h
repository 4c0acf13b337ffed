#pragma once
// Writes RGBA pixels (rows from the top) as a PNG file.
#include <cstdint>
#include <string>
#include <vector>

namespace carpark::client {

// False, with the reason in *error, when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string* error);

}  // namespace carpark::client
