#pragma once
// The engine's debug log: three levels, kept in memory, optionally echoed to a sink.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace carpark {

enum class LogLevel { Info, Warning, Error };
std::string_view LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string message;
    double time;  // unscaled seconds since the engine began
};

class Log {
public:
    void Info(std::string message) { Write(LogLevel::Info, std::move(message)); }
    void Warning(std::string message) { Write(LogLevel::Warning, std::move(message)); }
    void Error(std::string message) { Write(LogLevel::Error, std::move(message)); }
    void Write(LogLevel level, std::string message);

    const std::vector<LogLine>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }
    // How many lines hold exactly this message (at any level).
    int Count(std::string_view message) const;
    int Count(LogLevel level, std::string_view message) const;
    bool Contains(std::string_view message) const { return Count(message) > 0; }

    std::function<void(const LogLine&)> sink;
    std::function<double()> clock;
    size_t maxLines = 100000;  // older lines are dropped beyond this, so long runs stay bounded

private:
    std::vector<LogLine> lines_;
};

}  // namespace carpark
