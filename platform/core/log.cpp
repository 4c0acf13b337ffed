/*
 * Appends each message to an in-memory list with its level and time, passes it on to the sink if
 * one is set, and counts lines by exact text.
 */
#include "platform/core/log.h"

#include <algorithm>

namespace carpark {

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string message) {
    // Dropping the older half at once keeps the shifting rare: with 100000 lines held and that
    // limit, the next write erases 50000 and leaves 50001.
    if (lines_.size() >= maxLines) lines_.erase(lines_.begin(), lines_.begin() + lines_.size() / 2);
    lines_.push_back({level, std::move(message), clock ? clock() : 0.0});
    if (sink) sink(lines_.back());
}

int Log::Count(std::string_view message) const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.message == message; }));
}

int Log::Count(LogLevel level, std::string_view message) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const LogLine& l) { return l.level == level && l.message == message; }));
}

}  // namespace carpark
