#include "utilities/ZKPLogFormatter.h"

#include "base/Clock.h"
#include "base/DateFormatter.h"
#include "base/Error.h"
#include "base/Locale.h"
#include "base/Thread.h"
#include "base/TimeZone.h"

namespace {

constexpr std::string_view kLineFormat = "%@ [%@] [%@] %@ %@";

}  // namespace

ZKPLogFormatter::ZKPLogFormatter()
    : dateFormatter_(std::make_shared<base::DateFormatter>("yyyy-MM-dd HH:mm:ss.SSS", base::Locale("en_US_POSIX"),
                                                           base::TimeZone::systemTimeZone())),
      logLevelNames_{"NONE", "DEBUG", "INFO", "ERROR"} {}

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
    // The date formatter locks itself for each use.
    const std::string timeStamp = dates->stringFromDate(base::Clock::now());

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
    return base::format(kLineFormat, timeStamp, thread, label, function ? function : "(no func)", message);
}
