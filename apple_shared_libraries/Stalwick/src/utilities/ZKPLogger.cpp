#include "utilities/ZKPLogger.h"

#include <fcntl.h>
#include <unistd.h>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include "base/Format.h"
#include "base/Paths.h"
#include "base/Strings.h"
#include "base/UserDefaults.h"
#include "utilities/ZKPUtilities.h"

namespace {

constexpr const char* kMessageFormat = "%@";
constexpr const char* kWarningFormat = "[WARN_PREFIX]%@";
constexpr const char* kFatalFormat = "[FATAL_PREFIX]%@";

// Name of the facility's verbose switch: an environment variable, else a boolean user default.
constexpr const char* kVerboseSwitch = "ZKPLogVerbose";

spdlog::level::level_enum spdlogLevel(ZKPLogLevel level) {
    switch (level) {
        case ZKPLogLevel::Unset: return spdlog::level::trace;
        case ZKPLogLevel::Debug: return spdlog::level::debug;
        case ZKPLogLevel::Info: return spdlog::level::info;
        case ZKPLogLevel::Error: return spdlog::level::err;
        case ZKPLogLevel::Assert: return spdlog::level::critical;
    }
    return spdlog::level::trace;
}

ZKPLogLevel facilityLevel(spdlog::level::level_enum level) {
    switch (level) {
        case spdlog::level::debug: return ZKPLogLevel::Debug;
        case spdlog::level::info: return ZKPLogLevel::Info;
        case spdlog::level::warn:
        case spdlog::level::err: return ZKPLogLevel::Error;
        case spdlog::level::critical: return ZKPLogLevel::Assert;
        default: return ZKPLogLevel::Unset;
    }
}

// "YES", "true", "1": after leading white space, Y, y, T, t or a digit 1 to 9.
bool isTrueText(const char* text) {
    if (!text) return false;
    const std::string_view s = base::trimWhiteSpaceAndNewlines(text);
    if (s.empty()) return false;
    const char c = s.front();
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

// The facility's verbose switch: trimmed and upper-cased, it begins with Y or T or reads as a non-zero
// integer. Without the variable, the boolean user default of the same name.
bool verboseSwitchIsOn() {
    const char* value = std::getenv(kVerboseSwitch);
    if (!value) return base::UserDefaults::standard().boolForKey(kVerboseSwitch);
    const std::string s(base::trimWhiteSpaceAndNewlines(value));
    if (s.empty()) return false;
    const char c = s.front();
    if (c == 'Y' || c == 'y' || c == 'T' || c == 't') return true;
    return std::strtoll(s.c_str(), nullptr, 10) != 0;
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A writer: appends each finished line (the message's payload) and "\n" to a file descriptor in one
// unbuffered write, under its own lock.
class DescriptorWriter final : public spdlog::sinks::base_sink<std::mutex> {
public:
    DescriptorWriter(int fd, bool owned) : fd_(fd), owned_(owned) {}
    ~DescriptorWriter() override {
        if (owned_) ::close(fd_);
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        buffer_.assign(msg.payload.data(), msg.payload.size());
        buffer_.push_back('\n');
        writeAll(fd_, buffer_.data(), buffer_.size());
    }
    void flush_() override {}

private:
    int fd_;
    bool owned_;
    std::string buffer_;
};

// The sink of the shared logger: builds the line with the formatter, applies the level filter, then hands
// the line to every writer in order while holding its own lock, so that lines of different threads reach
// all writers whole and in one order.
class WriterList final : public spdlog::sinks::sink {
public:
    WriterList(std::shared_ptr<ZKPLogFormatter> formatter, bool levelFilter, bool verbose,
               std::vector<std::shared_ptr<spdlog::sinks::sink>> writers)
        : formatter_(std::move(formatter)), levelFilter_(levelFilter), verbose_(verbose), writers_(std::move(writers)) {}

    void log(const spdlog::details::log_msg& msg) override {
        const ZKPLogLevel level = facilityLevel(msg.level);
        // ZKPLogger::log passes the format text in the source location's file field; the payload is its
        // one argument.
        const char* formatText = msg.source.filename ? msg.source.filename : kMessageFormat;
        const std::string_view argument(msg.payload.data(), msg.payload.size());
        const base::FormatArg args[] = {base::FormatArg(argument)};
        const std::string line = formatter_->formatLogMessage(level, msg.source.funcname, formatText, args);
        if (!passes(level)) return;

        const spdlog::details::log_msg lineMessage(msg.time, msg.source, msg.logger_name, msg.level,
                                                   spdlog::string_view_t(line.data(), line.size()));
        std::lock_guard lock(mutex_);
        for (const auto& writer : writers_) writer->log(lineMessage);
    }
    void flush() override {}
    void set_pattern(const std::string&) override {}
    void set_formatter(std::unique_ptr<spdlog::formatter>) override {}

private:
    bool passes(ZKPLogLevel level) const {
        if (!levelFilter_) return true;
        switch (level) {
            case ZKPLogLevel::Debug: return false;
            case ZKPLogLevel::Info: return verbose_;
            default: return true;
        }
    }

    std::shared_ptr<ZKPLogFormatter> formatter_;
    bool levelFilter_;
    bool verbose_;
    std::vector<std::shared_ptr<spdlog::sinks::sink>> writers_;
    std::mutex mutex_;
};

// Keeps only the newest kTrimmedLogSize bytes of a file larger than kMaxLogSizeAtStart. What is kept
// starts at a byte position, so its first line may be partial.
void trimAtStart(int fd) {
    const off_t size = ::lseek(fd, 0, SEEK_END);
    if (size < 0 || static_cast<std::uint64_t>(size) <= ZKPLogger::kMaxLogSizeAtStart) return;
    const std::size_t keep = ZKPLogger::kTrimmedLogSize;
    std::vector<char> tail(keep);
    std::size_t got = 0;
    while (got < keep) {
        const ssize_t n = ::pread(fd, tail.data() + got, keep - got, size - static_cast<off_t>(keep - got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // leave the file as it is rather than lose its newest lines
        got += static_cast<std::size_t>(n);
    }
    std::size_t put = 0;
    while (put < keep) {
        const ssize_t n = ::pwrite(fd, tail.data() + put, keep - put, static_cast<off_t>(put));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        put += static_cast<std::size_t>(n);
    }
    if (::ftruncate(fd, static_cast<off_t>(keep)) != 0) return;
    ::lseek(fd, 0, SEEK_END);
}

std::mutex gSharedMutex;
std::shared_ptr<ZKPLogger> gShared;

}  // namespace

std::shared_ptr<ZKPLogger> ZKPLogger::sharedInstance() {
    std::lock_guard lock(gSharedMutex);
    if (!gShared) gShared = std::make_shared<ZKPLogger>();
    return gShared;
}

void ZKPLogger::cleanup() {
    std::lock_guard lock(gSharedMutex);
    gShared.reset();
}

ZKPLogger::ZKPLogger() {
    removeOldLogFiles();
    logFileName_ = "ZKMobile.log";
}

std::string ZKPLogger::logDirectory() const { return base::Paths::temporary(); }

std::string ZKPLogger::logPath() const { return base::format("%@/%@", logDirectory(), logFileName_); }

void ZKPLogger::removeOldLogFiles() {
    removeLogFile("ZKConnect.log");
    removeLogFile("ZKiPad.log");
}

void ZKPLogger::removeLogFile(std::string_view fileName) {
    std::error_code ignored;
    std::filesystem::remove(logDirectory() + "/" + std::string(fileName), ignored);
}

void ZKPLogger::configureLogger() {
    if (!logFilePath_) logFilePath_ = logPath();
    const std::string path = *logFilePath_;

    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
        ZKPUtilities::addDefaultDataProtectionForFile(path);
        trimAtStart(fd);
    } else if (ZKPUtilities::createFileWithDefaultProtection(path)) {
        fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    }

    std::vector<std::shared_ptr<spdlog::sinks::sink>> writers;
    if (fd >= 0) {
        // Every new line goes to the end of the file.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_APPEND);
        writers.push_back(std::make_shared<DescriptorWriter>(fd, true));
    }
    writers.push_back(std::make_shared<DescriptorWriter>(STDOUT_FILENO, false));

    const bool levelFilter = isTrueText(std::getenv("ZKLessLogging"));
    auto sink = std::make_shared<WriterList>(std::make_shared<ZKPLogFormatter>(), levelFilter,
                                             levelFilter && verboseSwitchIsOn(), std::move(writers));
    auto logger = std::make_shared<spdlog::logger>("Zelkara", std::move(sink));
    logger->set_level(spdlog::level::trace);  // the writer list filters
    // Runs once at start, before other threads log.
    spdlog::set_default_logger(std::move(logger));
}

void ZKPLogger::log(ZKPLogLevel level, const char* formatText, std::string_view message, const char* function) {
    spdlog::default_logger_raw()->log(spdlog::source_loc{formatText, 0, function}, spdlogLevel(level),
                                      spdlog::string_view_t(message.data(), message.size()));
}

void ZKPLogError(std::string_view message, const char* function) {
    ZKPLogger::log(ZKPLogLevel::Error, kMessageFormat, message, function);
}

void ZKPLogWarning(std::string_view message, const char* function) {
    ZKPLogger::log(ZKPLogLevel::Error, kWarningFormat, message, function);
}

void ZKPLogFatal(std::string_view message, const char* function) {
    ZKPLogger::log(ZKPLogLevel::Error, kFatalFormat, message, function);
}

void ZKPLogInfo(std::string_view message, const char* function) {
    ZKPLogger::log(ZKPLogLevel::Info, kMessageFormat, message, function);
}
