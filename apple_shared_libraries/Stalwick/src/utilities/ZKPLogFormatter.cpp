#include "utilities/ZKPLogFormatter.h"

#include "base/Clock.h"
#include "base/DateFormatter.h"
#include "base/Error.h"
#include "base/Locale.h"
#include "base/Thread.h"
#include "base/TimeZone.h"

#include <cmath>

namespace {

// The line is "%@ [%@] [%@] %@ %@" of time stamp, thread, label, function and message, built in one pass.
constexpr std::string_view kStampFormat = "yyyy-MM-dd HH:mm:ss.SSS";
constexpr std::string_view kStampLocale = "en_US_POSIX";

std::atomic<std::uint64_t> gNextFormatterId{1};

// What each thread keeps between its lines, so that a line takes no shared lock.
struct ThreadCaches {
    // The text of one second ("yyyy-MM-dd HH:mm:ss.") for one formatter in one zone: the date formatter
    // runs once a second, not for every line.
    std::uint64_t stampFormatter = 0;
    double stampSecond = NAN;
    std::string stampZone;  // compared only while the date formatter is shared
    std::string stampText;

    // The thread field of one thread object under one name.
    const base::Thread* thread = nullptr;
    std::string threadName;
    std::string threadText;

    ~ThreadCaches();
};

// Trivially destructible, so it still reads true after the caches of an ending thread are gone (lines
// logged by later destructors then take the slow way).
thread_local bool tCachesGone = false;
thread_local ThreadCaches tCaches;

ThreadCaches::~ThreadCaches() { tCachesGone = true; }

ThreadCaches* threadCaches() { return tCachesGone ? nullptr : &tCaches; }

void appendThreadText(std::string& out) {
    if (base::Thread::isMainThread()) {
        out += "Main";
        return;
    }
    const std::shared_ptr<base::Thread> thread = base::Thread::current();
    ThreadCaches* caches = threadCaches();
    if (!caches) {
        out += thread->description();
        return;
    }
    std::string name = thread->name();
    if (caches->thread != thread.get() || caches->threadName != name) {
        caches->threadText = thread->description();
        caches->thread = thread.get();
        caches->threadName = std::move(name);
    }
    out += caches->threadText;
}

}  // namespace

ZKPLogFormatter::ZKPLogFormatter()
    : dateFormatter_(std::make_shared<base::DateFormatter>(std::string(kStampFormat), base::Locale(std::string(kStampLocale)),
                                                           base::TimeZone::systemTimeZone())),
      logLevelNames_{"NONE", "DEBUG", "INFO", "ERROR"},
      id_(gNextFormatterId.fetch_add(1, std::memory_order_relaxed)) {}

ZKPLogFormatter::~ZKPLogFormatter() = default;

std::string ZKPLogFormatter::currentThreadText() {
    std::string text;
    appendThreadText(text);
    return text;
}

std::string ZKPLogFormatter::formatLogMessage(ZKPLogLevel level, const char* function,
                                              std::optional<std::string_view> formatText,
                                              std::span<const base::FormatArg> args) const {
    std::string line;
    appendLogMessage(line, level, function, formatText, args);
    return line;
}

void ZKPLogFormatter::appendLogMessage(std::string& out, ZKPLogLevel level, const char* function,
                                       std::optional<std::string_view> formatText,
                                       std::span<const base::FormatArg> args) const {
    const base::DateFormatter* dates = dateFormatter_.get();
    if (!dates) throw base::InternalInconsistency("Logging date formatter is nil!");

    const auto index = static_cast<std::size_t>(level);
    std::string_view label = index < logLevelNames_.size() ? std::string_view(logLevelNames_[index]) : "ASSERT";
    if (level == ZKPLogLevel::Error && formatText) {
        if (formatText->starts_with(ZKP_LOG_WARN_PREFIX)) {
            label = "WARN";
            formatText->remove_prefix(ZKP_LOG_WARN_PREFIX.size());
        } else if (formatText->starts_with(ZKP_LOG_FATAL_PREFIX)) {
            label = "FATAL";
            formatText->remove_prefix(ZKP_LOG_FATAL_PREFIX.size());
        }
    }

    appendTimeStamp(out, *dates);
    out += " [";
    appendThreadText(out);
    out += "] [";
    out += label;
    out += "] ";
    out += function ? function : "(no func)";
    out += ' ';
    if (formatText) {
        base::appendFormat(out, *formatText, args);
    } else {
        out += "(null)";
    }
}

void ZKPLogFormatter::appendTimeStamp(std::string& out, const base::DateFormatter& dates) const {
    const base::Date now = base::Clock::now();
    ThreadCaches* caches = threadCaches();
    // The date formatter locks itself for each use. While it is shared, its settings may have changed:
    // other patterns and locales (whose digits may not be ASCII) are formatted in full.
    const bool shared = dateFormatterShared_.load(std::memory_order_relaxed);
    std::string zone;
    if (shared) {
        if (!caches || dates.dateFormat() != kStampFormat || dates.locale().identifier() != kStampLocale) {
            out += dates.stringFromDate(now);
            return;
        }
        zone = dates.timeZone().identifier();
    } else if (!caches) {
        out += dates.stringFromDate(now);
        return;
    }

    // Whole milliseconds as the date formatter counts them; the local time of every millisecond of one
    // second shares that second's text, since zone offsets are whole seconds.
    const double millis = std::floor(now.timeIntervalSince1970() * 1000.0 + 1e-3);
    const double second = std::floor(millis / 1000.0);
    const int milliseconds = static_cast<int>(millis - second * 1000.0);

    if (caches->stampFormatter != id_ || caches->stampSecond != second || (shared && caches->stampZone != zone)) {
        std::string whole = dates.stringFromDate(base::Date(second));
        if (whole.size() < 3) {
            out += dates.stringFromDate(now);
            return;
        }
        whole.resize(whole.size() - 3);  // the "SSS" digits, "000" for a whole second
        caches->stampFormatter = id_;
        caches->stampSecond = second;
        caches->stampZone = std::move(zone);
        caches->stampText = std::move(whole);
    }
    out += caches->stampText;
    const char digits[] = {static_cast<char>('0' + milliseconds / 100), static_cast<char>('0' + milliseconds / 10 % 10),
                           static_cast<char>('0' + milliseconds % 10)};
    out.append(digits, 3);
}
