#include "utilities/ZKPLogger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "base/FileDescriptor.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "base/SequenceChecker.h"
#include "base/Strings.h"
#include "base/UserDefaults.h"
#include "net/URL.h"
#include "utilities/ZKPFileProtection.h"

namespace {

constexpr const char* kMessageFormat = "%@";
constexpr const char* kWarningFormat = "[WARN_PREFIX]%@";
constexpr const char* kFatalFormat = "[FATAL_PREFIX]%@";

// Name of the facility's verbose switch: an environment variable, else a boolean user default.
constexpr const char* kVerboseSwitch = "ZKPLogVerbose";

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

// Tries a lock until the deadline; usable from a signal handler (no allocation, no blocking wait).
template <class Mutex>
bool tryLockFor(Mutex& mutex, long milliseconds) {
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        if (mutex.try_lock()) return true;
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        const long elapsed = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        if (elapsed >= milliseconds) return false;
        const timespec pause{0, 1000000};
        ::nanosleep(&pause, nullptr);
    }
}

class LineQueue;
std::atomic<LineQueue*> gQueueForSignals{nullptr};

// The writers' file descriptors (the log file, then standard output) and the lines on their way to them.
// Callers queue finished lines; one writer thread hands everything queued, in queue order, to each
// descriptor in turn, so both receive the same lines in the same order, each line whole. Error-level
// lines are written before their call returns. Once stopped (at exit), every caller writes its own line.
class LineQueue {
public:
    struct Writer {
        int fd;
        bool owned;
    };

    explicit LineQueue(std::vector<Writer> writers) : writers_(std::move(writers)) {
        thread_ = std::thread([this] { run(); });
    }
    ~LineQueue() {
        LineQueue* self = this;
        gQueueForSignals.compare_exchange_strong(self, nullptr);
        stop();
        for (const Writer& writer : writers_)
            if (writer.owned) ::close(writer.fd);
    }
    LineQueue(const LineQueue&) = delete;
    LineQueue& operator=(const LineQueue&) = delete;

    // `line` ends with "\n". With `wait`, it has reached every writer when this returns.
    void append(std::string_view line, bool wait) {
        bool wake = false;
        {
            std::unique_lock lock(mutex_);
            // A writer that falls behind holds the callers back rather than letting memory grow.
            while (running_ && !wait && queued_.size() >= kMaxQueued) drained_.wait(lock);
            queued_.append(line);
            if (running_ && !wait) {
                wake = writerIdle_;
                writerIdle_ = false;
            } else {
                wait = true;
            }
        }
        if (wake) wake_.notify_one();
        if (wait) writeQueued();
    }

    // Writes every line queued so far before returning.
    void writeQueued() {
        std::lock_guard writing(writeMutex_);
        {
            std::lock_guard lock(mutex_);
            if (queued_.empty()) return;
            batch_.swap(queued_);
        }
        drained_.notify_all();
        for (const Writer& writer : writers_) (void)base::writeAll(writer.fd, batch_.data(), batch_.size());  // never reported
        batch_.clear();
    }

    // Writes what is queued and joins the writer thread; later lines are written by their callers.
    void stop() {
        {
            std::lock_guard lock(mutex_);
            if (!running_) return;
            running_ = false;
        }
        wake_.notify_one();
        drained_.notify_all();
        thread_.join();
        writeQueued();
    }

    // For a dying process (a fatal signal or std::terminate): waits a moment for a batch on its way, then
    // writes what is still queued with plain write() calls.
    void writeBeforeDying() {
        const bool onWriterThread = ::pthread_equal(writerThread_.load(), ::pthread_self()) != 0;
        const bool writing = !onWriterThread && tryLockFor(writeMutex_, 500);
        if (tryLockFor(mutex_, 500)) {
            for (const Writer& writer : writers_) (void)base::writeAll(writer.fd, queued_.data(), queued_.size());
            queued_.clear();
            mutex_.unlock();
        }
        if (writing) writeMutex_.unlock();
    }

private:
    static constexpr std::size_t kMaxQueued = 4 << 20;

    void run() {
        writerThread_.store(::pthread_self());
        std::unique_lock lock(mutex_);
        for (;;) {
            while (queued_.empty() && running_) {
                writerIdle_ = true;
                wake_.wait(lock);
            }
            writerIdle_ = false;
            if (queued_.empty()) return;  // stopped, nothing left
            lock.unlock();
            writeQueued();
            lock.lock();
        }
    }

    const std::vector<Writer> writers_;
    base::Mutex mutex_;  // guards queued_, running_, writerIdle_
    std::condition_variable_any wake_;     // the writer thread waits for lines
    std::condition_variable_any drained_;  // callers wait for room
    std::string queued_;
    bool running_ = true;
    bool writerIdle_ = false;
    // Held while one batch goes to the writers; batches leave the queue under it, so they go out in order.
    base::Mutex writeMutex_;
    std::string batch_;
    std::atomic<pthread_t> writerThread_{};
    std::thread thread_;
};

// The queue of the current shared logger, for flush(), exit, std::terminate and fatal signals.
base::Mutex gQueueMutex;
std::weak_ptr<LineQueue> gQueue;

std::shared_ptr<LineQueue> currentQueue() {
    std::lock_guard lock(gQueueMutex);
    return gQueue.lock();
}

void writeBeforeDying() {
    if (LineQueue* queue = gQueueForSignals.load(std::memory_order_acquire)) queue->writeBeforeDying();
}

// Signals that end the process, whose queued lines are written first; SIGKILL cannot be caught.
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTERM, SIGINT, SIGHUP, SIGQUIT};
struct sigaction gPreviousActions[std::size(kFatalSignals)];
std::terminate_handler gPreviousTerminate = nullptr;

void onFatalSignal(int signal, siginfo_t* info, void*) {
    const int savedErrno = errno;
    writeBeforeDying();
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
        if (kFatalSignals[i] == signal) ::sigaction(signal, &gPreviousActions[i], nullptr);
    }
    // The previous disposition takes the signal from here: a fault comes back when the faulting
    // instruction runs again; a sent signal is sent again and arrives once this handler returns.
    if (!info || info->si_code <= 0) ::raise(signal);
    errno = savedErrno;
}

[[noreturn]] void onTerminate() {
    writeBeforeDying();
    if (gPreviousTerminate) gPreviousTerminate();
    std::abort();
}

// Once per process: exit joins the writer thread after writing what is queued; std::terminate and fatal
// signals write what is queued. Signals the process ignores stay ignored.
void installExitHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        std::atexit([] {
            if (auto queue = currentQueue()) queue->stop();
        });
        gPreviousTerminate = std::set_terminate(onTerminate);
        for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
            struct sigaction previous {};
            if (::sigaction(kFatalSignals[i], nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
            gPreviousActions[i] = previous;
            struct sigaction action {};
            action.sa_sigaction = onFatalSignal;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_SIGINFO | SA_ONSTACK;
            (void)::sigaction(kFatalSignals[i], &action, nullptr);  // without it the lines are written all the same, unless the process dies
        }
    });
}

// The configured log: the level filter, the formatter and the queue of the writers. Lines go through
// write() only after passes() let their level through.
class LogSink {
public:
    LogSink(bool levelFilter, bool verbose, std::shared_ptr<LineQueue> queue)
        : levelFilter_(levelFilter), verbose_(verbose), queue_(std::move(queue)) {}

    bool passes(ZKPLogLevel level) const {
        if (!levelFilter_) return true;
        switch (level) {
            case ZKPLogLevel::Debug: return false;
            case ZKPLogLevel::Info: return verbose_;
            default: return true;
        }
    }

    // Builds the line and queues it for the writers; error-level lines are written before this returns.
    void write(ZKPLogLevel level, const char* formatText, std::string_view message, const char* function) {
        const base::FormatArg args[] = {base::FormatArg(message)};
        const bool wait = level >= ZKPLogLevel::Error;
        if (tLineGone) {
            std::string line;
            formatter_.appendLogMessage(line, level, function, formatText, args);
            line.push_back('\n');
            queue_->append(line, wait);
            return;
        }
        tLine.text.clear();
        formatter_.appendLogMessage(tLine.text, level, function, formatText, args);
        tLine.text.push_back('\n');
        queue_->append(tLine.text, wait);
    }

    // Without a configured log a line goes straight to standard output.
    static void writeUnconfigured(ZKPLogLevel level, const char* formatText, std::string_view message,
                                  const char* function) {
        static const ZKPLogFormatter formatter;
        const base::FormatArg args[] = {base::FormatArg(message)};
        std::string line;
        formatter.appendLogMessage(line, level, function, formatText, args);
        line.push_back('\n');
        (void)base::writeAll(STDOUT_FILENO, line.data(), line.size());  // never reported
    }

private:
    // Each thread's line buffer; lines logged after it is gone (by later destructors of an ending thread)
    // use one of their own.
    struct LineBuffer {
        std::string text;
        ~LineBuffer() { tLineGone = true; }
    };
    static thread_local bool tLineGone;
    static thread_local LineBuffer tLine;

    const ZKPLogFormatter formatter_;
    const bool levelFilter_;
    const bool verbose_;
    const std::shared_ptr<LineQueue> queue_;
};

thread_local bool LogSink::tLineGone = false;
thread_local LogSink::LineBuffer LogSink::tLine;

// The configured log: configureLogger runs once at start, before other threads log, so the pointer is
// read without a lock.
std::shared_ptr<LogSink> gSink;  // guarded by gQueueMutex
std::atomic<LogSink*> gCurrentSink{nullptr};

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

base::Mutex gSharedMutex;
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
        // A file left by an earlier version may be readable by others.
        if (::fchmod(fd, 0600) != 0) std::fprintf(stderr, "log file %s stays readable by others: %s\n", path.c_str(), std::strerror(errno));
        ZKPFileProtection::addDefaultDataProtectionForFile(path);
        trimAtStart(fd);
    } else if (errno == ENOENT) {
        // Readable by the user only.
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) ZKPFileProtection::addDefaultDataProtectionForFile(path);
    }

    std::vector<LineQueue::Writer> writers;
    if (fd >= 0) {
        // Every new line goes to the end of the file.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_APPEND);
        writers.push_back({fd, true});
    }
    writers.push_back({STDOUT_FILENO, false});

    const bool levelFilter = isTrueText(std::getenv("ZKLessLogging"));
    auto queue = std::make_shared<LineQueue>(std::move(writers));
    auto sink = std::make_shared<LogSink>(levelFilter, levelFilter && verboseSwitchIsOn(), queue);
    std::shared_ptr<LogSink> replaced;
    {
        std::lock_guard lock(gQueueMutex);
        replaced = std::exchange(gSink, sink);
        gCurrentSink.store(sink.get(), std::memory_order_release);
        gQueue = queue;
        gQueueForSignals.store(queue.get(), std::memory_order_release);
    }
    installExitHandlers();
}

void ZKPLogger::flush() {
    if (auto queue = currentQueue()) queue->writeQueued();
}

bool ZKPLogger::isLogged(ZKPLogLevel level) {
    const LogSink* sink = gCurrentSink.load(std::memory_order_acquire);
    return !sink || sink->passes(level);
}

void ZKPLogger::log(ZKPLogLevel level, const char* formatText, std::string_view message, const char* function) {
    LogSink* sink = gCurrentSink.load(std::memory_order_acquire);
    if (sink && !sink->passes(level)) return;
    // Secrets in the query or fragment of a URL in the message are masked.
    std::string masked;
    if (message.find_first_of("?#") != std::string_view::npos) {
        masked = net::URL::redacted(message);
        message = masked;
    }
    if (!sink) return LogSink::writeUnconfigured(level, formatText, message, function);
    sink->write(level, formatText, message, function);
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
