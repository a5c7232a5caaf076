#pragma once
// Levelled log. Game code logs the fixed messages that players and tests rely
// on ("Can not found object id : 12"); tests capture the lines with LogCapture.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void Write(LogLevel level, std::string_view text);
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    // Joins the pieces with operator<< ("Cannot support direction : ", 8).
    template <typename... Args>
    static void Errorf(const Args&... args) { Write(LogLevel::Error, Join(args...)); }
    template <typename... Args>
    static void Warningf(const Args&... args) { Write(LogLevel::Warning, Join(args...)); }
    template <typename... Args>
    static void Infof(const Args&... args) { Write(LogLevel::Info, Join(args...)); }

    // Lines below this level are dropped before reaching the sinks.
    static void SetMinLevel(LogLevel level);
    static LogLevel MinLevel();

    template <typename... Args>
    static std::string Join(const Args&... args) {
        std::ostringstream out;
        (out << ... << args);
        return out.str();
    }

private:
    friend class LogCapture;
    static int PushSink(Sink sink);
    static void PopSink(int id);
};

// While alive, every line is recorded here instead of going to standard error.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    size_t Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    int id_;
};

}  // namespace qv
