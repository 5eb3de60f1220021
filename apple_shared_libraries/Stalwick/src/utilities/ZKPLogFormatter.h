#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Format.h"
#include "base/Object.h"

namespace base {
class DateFormatter;
}

// The logging facility's levels, by their numbers.
enum class ZKPLogLevel : int {
    Unset = 0,
    Debug = 1,
    Info = 2,
    Error = 3,
    Assert = 4,
};

// Markers at the start of an error-level format text that turn the label into "WARN" or "FATAL".
inline constexpr std::string_view ZKP_LOG_WARN_PREFIX = "[WARN_PREFIX]";
inline constexpr std::string_view ZKP_LOG_FATAL_PREFIX = "[FATAL_PREFIX]";

// Builds one log line: "<time stamp> [<thread>] [<label>] <function> <message>".
class ZKPLogFormatter : public base::Object {
public:
    // POSIX locale, "yyyy-MM-dd HH:mm:ss.SSS", the system time zone.
    ZKPLogFormatter();
    ~ZKPLogFormatter() override;

    std::string className() const override { return "ZKPLogFormatter"; }

    // The line (without its line break) for a message of `level` logged by `function` (null: "(no func)")
    // with the format text and its arguments (no format text: the message "(null)"). At the error level a
    // format text that begins with a marker gives the marker's label and loses the marker.
    // Throws base::InternalInconsistency when the date formatter is gone.
    std::string formatLogMessage(ZKPLogLevel level, const char* function, std::optional<std::string_view> formatText,
                                 std::span<const base::FormatArg> args) const;
    // The same line appended to `out`.
    void appendLogMessage(std::string& out, ZKPLogLevel level, const char* function,
                          std::optional<std::string_view> formatText, std::span<const base::FormatArg> args) const;

    // Set at init; whoever holds the date formatter may change it from any thread (it locks itself), and
    // the next line shows the change. Not to be replaced while other threads format.
    const std::shared_ptr<base::DateFormatter>& dateFormatter() const {
        dateFormatterShared_.store(true, std::memory_order_relaxed);
        return dateFormatter_;
    }
    void setDateFormatter(std::shared_ptr<base::DateFormatter> formatter) {
        dateFormatterShared_.store(true, std::memory_order_relaxed);
        dateFormatter_ = std::move(formatter);
    }
    // "NONE", "DEBUG", "INFO", "ERROR": the label of level n is element n.
    const std::vector<std::string>& logLevelNames() const { return logLevelNames_; }

    // The thread field: "Main" on the main thread, else the current thread's description.
    static std::string currentThreadText();

private:
    void appendTimeStamp(std::string& out, const base::DateFormatter& dates) const;

    std::shared_ptr<base::DateFormatter> dateFormatter_;
    std::vector<std::string> logLevelNames_;
    // Tells apart the formatters in the per-thread caches.
    std::uint64_t id_;
    // False while no one else holds the date formatter: its settings are then still those of init, and the
    // time stamp needs no look at them.
    mutable std::atomic<bool> dateFormatterShared_{false};
};
