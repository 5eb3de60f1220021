#include "utilities/ZKPLogFormatter.h"

#include "base/Clock.h"
#include "base/DateFormatter.h"
#include "base/Error.h"
#include "base/Locale.h"
#include "base/Thread.h"
#include "base/TimeZone.h"

#include <cmath>
#include <mutex>

namespace {

constexpr std::string_view kLineFormat = "%@ [%@] [%@] %@ %@";
constexpr std::string_view kStampFormat = "yyyy-MM-dd HH:mm:ss.SSS";

}  // namespace

// The text of the current second, so that the date formatter runs once a second and not for every line.
// It is kept for one formatter and zone.
struct ZKPLogFormatter::StampCache {
    std::mutex mutex;
    const base::DateFormatter* formatter = nullptr;
    std::string zone;
    double second = NAN;
    std::string text;  // "yyyy-MM-dd HH:mm:ss."
};

ZKPLogFormatter::ZKPLogFormatter()
    : dateFormatter_(std::make_shared<base::DateFormatter>(std::string(kStampFormat), base::Locale("en_US_POSIX"),
                                                           base::TimeZone::systemTimeZone())),
      logLevelNames_{"NONE", "DEBUG", "INFO", "ERROR"},
      stampCache_(std::make_unique<StampCache>()) {}

ZKPLogFormatter::~ZKPLogFormatter() = default;

std::string ZKPLogFormatter::currentThreadText() {
    if (base::Thread::isMainThread()) return "Main";
    return base::Thread::current()->description();
}

std::string ZKPLogFormatter::formatLogMessage(ZKPLogLevel level, const char* function,
                                              std::optional<std::string_view> formatText,
                                              std::span<const base::FormatArg> args) const {
    const std::shared_ptr<base::DateFormatter> dates = dateFormatter_;
    if (!dates) throw base::InternalInconsistency("Logging date formatter is nil!");
    const std::string stamp = timeStamp(*dates);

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

    const std::string thread = currentThreadText();
    const std::string message = formatText ? base::formatv(*formatText, args) : std::string("(null)");
    return base::format(kLineFormat, stamp, thread, label, function ? function : "(no func)", message);
}

std::string ZKPLogFormatter::timeStamp(const base::DateFormatter& dates) const {
    const base::Date now = base::Clock::now();
    // The date formatter locks itself for each use.
    // Other patterns and locales (whose digits may not be ASCII) are formatted in full.
    if (dates.dateFormat() != kStampFormat || dates.locale().identifier() != "en_US_POSIX") {
        return dates.stringFromDate(now);
    }

    // Whole milliseconds as the date formatter counts them; the local time of every millisecond of one
    // second shares that second's text, since zone offsets are whole seconds.
    const double millis = std::floor(now.timeIntervalSince1970() * 1000.0 + 1e-3);
    const double second = std::floor(millis / 1000.0);
    const int milliseconds = static_cast<int>(millis - second * 1000.0);
    const std::string zone = dates.timeZone().identifier();

    std::string text;
    {
        std::lock_guard lock(stampCache_->mutex);
        StampCache& cache = *stampCache_;
        if (cache.formatter != &dates || cache.second != second || cache.zone != zone) {
            std::string whole = dates.stringFromDate(base::Date(second));
            if (whole.size() < 3) return dates.stringFromDate(now);
            whole.resize(whole.size() - 3);  // the "SSS" digits, "000" for a whole second
            cache.formatter = &dates;
            cache.second = second;
            cache.zone = zone;
            cache.text = std::move(whole);
        }
        text = cache.text;
    }
    const char digits[] = {static_cast<char>('0' + milliseconds / 100), static_cast<char>('0' + milliseconds / 10 % 10),
                           static_cast<char>('0' + milliseconds % 10)};
    text.append(digits, 3);
    return text;
}
