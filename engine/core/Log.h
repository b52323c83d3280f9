#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine's log. Lines go to every sink; stderr is a sink unless muted.
class Log {
public:
    static void Info(const std::string& msg);
    static void Warning(const std::string& msg);
    static void Error(const std::string& msg);
    static void Write(LogLevel level, const std::string& msg);

    using Sink = std::function<void(LogLevel, const std::string&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Off by default in tests that capture; on in the game.
    static void SetConsole(bool on);
    static void SetConsoleLevel(LogLevel minimum);

    static int count(LogLevel level);
    static void ResetCounts();
};

// Captures log lines while alive (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return _lines; }
    bool Contains(const std::string& fragment, LogLevel level) const;
    bool Contains(const std::string& fragment) const;
    int Count(LogLevel level) const;
    void Clear() { _lines.clear(); }

private:
    int _sink;
    std::vector<Line> _lines;
};

}  // namespace engine
