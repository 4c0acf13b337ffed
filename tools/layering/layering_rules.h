#pragma once
// Which folder of the source tree may include which: the layers of the build, written once.
#include <optional>
#include <string>
#include <string_view>

namespace carpark::layering {

// The layer a path of the tree belongs to ("platform/core", "state", "client", ...), or empty
// when it is not in one (tests, benchmarks, an outside library's header).
std::string LayerOf(std::string_view path);

// Why `file` (a path from the tree's root) may not include `target` (as written between the
// quotes or angle brackets), or nothing when it may.
std::optional<std::string> Forbidden(std::string_view file, std::string_view target);

}  // namespace carpark::layering
