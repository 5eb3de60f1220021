#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "utilities/ZKPLogFormatter.h"

// The process's log: owns the log file (name, path, trim at start, removal of obsolete files) and installs
// the writers (the log file, then standard output), the line formatter and the level filter on the
// logging facility's shared logger.
class ZKPLogger : public base::Object {
public:
    // Log files larger than this are trimmed at start to their last kTrimmedLogSize bytes.
    static constexpr std::uint64_t kMaxLogSizeAtStart = 2097152;
    static constexpr std::uint64_t kTrimmedLogSize = 1258291;

    static std::shared_ptr<ZKPLogger> sharedInstance();
    // Drops the singleton; the next sharedInstance() makes a new one.
    static void cleanup();

    // Removes the log files of older clients; the file name is "ZKMobile.log".
    ZKPLogger();

    std::string className() const override { return "ZKPLogger"; }

    // Opens (trimming an oversized file) or creates the log file (mode 0600) and installs writers,
    // formatter and filter. The filter drops lines only when ZKLessLogging holds a true value; it runs
    // before the line is formatted.
    void configureLogger();

    // The "tmp" folder of the user's home directory.
    std::string logDirectory() const;
    // logDirectory() and logFileName() joined by "/".
    std::string logPath() const;
    void removeOldLogFiles();
    // Removes logDirectory()/fileName; a missing file or a failure is ignored.
    void removeLogFile(std::string_view fileName);

    const std::string& logFileName() const { return logFileName_; }
    void setLogFileName(std::string name) { logFileName_ = std::move(name); }
    const std::optional<std::string>& logFilePath() const { return logFilePath_; }
    void setLogFilePath(std::optional<std::string> path) { logFilePath_ = std::move(path); }

    // Writes every line logged so far to the writers before returning. Lines reach the writers from a
    // writer thread soon after they are logged; error-level lines before their call returns; exit,
    // std::terminate and fatal signals write what is queued.
    static void flush();

    // Whether lines of `level` pass the filter of the configured log (before configureLogger: all do).
    static bool isLogged(ZKPLogLevel level);
    // Writes a message that passes the filter: `formatText` ("%@" or a marker and "%@") with the finished
    // message as its argument, and the caller's function name (null when none). Before configureLogger
    // the line goes to standard output.
    static void log(ZKPLogLevel level, const char* formatText, std::string_view message, const char* function);

private:
    std::string logFileName_;
    std::optional<std::string> logFilePath_;
};

// Logging entry points: one finished message and the calling function's name (null: "(no func)").
// Warnings and fatal reports travel at the error level with their markers.
void ZKPLogError(std::string_view message, const char* function = nullptr);
void ZKPLogWarning(std::string_view message, const char* function = nullptr);
void ZKPLogFatal(std::string_view message, const char* function = nullptr);
void ZKPLogInfo(std::string_view message, const char* function = nullptr);

// The same with the calling function's name as the compiler spells it. The message is built only when
// its level passes the filter.
#define ZKP_LOG_AT_LEVEL_(level, entry, message)                                   \
    do {                                                                           \
        if (::ZKPLogger::isLogged(level)) entry((message), __PRETTY_FUNCTION__);   \
    } while (0)
#define ZKP_LOG_ERROR(message) ZKP_LOG_AT_LEVEL_(::ZKPLogLevel::Error, ::ZKPLogError, message)
#define ZKP_LOG_WARNING(message) ZKP_LOG_AT_LEVEL_(::ZKPLogLevel::Error, ::ZKPLogWarning, message)
#define ZKP_LOG_FATAL(message) ZKP_LOG_AT_LEVEL_(::ZKPLogLevel::Error, ::ZKPLogFatal, message)
#define ZKP_LOG_INFO(message) ZKP_LOG_AT_LEVEL_(::ZKPLogLevel::Info, ::ZKPLogInfo, message)
