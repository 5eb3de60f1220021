/*
 * Turns log calls into text lines and passes them to the host's delegate when their level is
 * admitted. An operation's entry goes through logMethod, which has methodLine weave the arguments
 * into the name, and then through log, which adds the label and calls the delegate. The level
 * starts at 0, so none of the three labelled levels passes until it is raised.
 */
#include "TavrikAuthorizationLogger.h"

#include <cstdint>

#include "base/Format.h"

TavrikAuthorizationLogger::Argument TavrikAuthorizationLogger::Argument::address(const void* pointer) {
    // Kept as a signed integer so that it can share integer_; render casts it back to unsigned for
    // the hex digits.
    return Argument(Kind::Address, static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(pointer)));
}

TavrikAuthorizationLogger::Argument TavrikAuthorizationLogger::Argument::platformBool(bool value) {
    return Argument(Kind::Integer, value ? 1 : 0);
}

std::string TavrikAuthorizationLogger::Argument::callbackText(const void* callback) {
    return base::format("<callback: 0x%lx>", static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(callback)));
}

std::string TavrikAuthorizationLogger::Argument::render() const {
    switch (kind_) {
        case Kind::Integer: return base::format(": '%ld'", integer_);
        case Kind::Address: return base::format(": '0x%lx'", static_cast<std::uint64_t>(integer_));
        case Kind::Text: break;
    }
    return base::format(": '%@'", text_);
}

std::shared_ptr<TavrikAuthorizationLogger> TavrikAuthorizationLogger::sharedLogger() {
    static const std::shared_ptr<TavrikAuthorizationLogger> shared = std::make_shared<TavrikAuthorizationLogger>();
    return shared;
}

std::string_view TavrikAuthorizationLogger::labelForLevel(std::int64_t level) {
    switch (level) {
        case 1: return "ERROR";
        case 3: return "INFO";
        case 5: return "SENSITIVE";
        default: return "UNKNOWN";
    }
}

void TavrikAuthorizationLogger::log(std::string_view message, std::int64_t level) {
    if (!isLoggable(level)) return;
    // The strong reference taken here keeps the delegate alive until its call returns, even if the
    // host drops it meanwhile.
    auto delegate = delegate_.load().lock();
    if (!delegate) return;
    delegate->tavrikAuthorizationLoggerLog(*this, base::format("%@\t%@", labelForLevel(level), message), level);
}

// "-[C a:b:]" with the texts x and y splits into "-[C a", "b" and "]" and gives "-[C a: 'x' b:
// 'y']"; the colons come back from render. Arguments beyond the name parts are written without a
// name.
std::string TavrikAuthorizationLogger::methodLine(std::string_view displayName,
                                                  std::initializer_list<Argument> arguments) {
    if (arguments.size() == 0) return std::string(displayName);
    // n arguments: n + 1 pieces of the name split at ":", the last being "]".
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t colon = displayName.find(':'); colon != std::string_view::npos;
         colon = displayName.find(':', start)) {
        pieces.push_back(displayName.substr(start, colon - start));
        start = colon + 1;
    }
    pieces.push_back(displayName.substr(start));
    std::string line;
    std::size_t i = 0;
    for (const Argument& argument : arguments) {
        if (i < pieces.size() - 1) line += pieces[i];
        line += argument.render();
        if (i + 1 < arguments.size()) line += ' ';
        ++i;
    }
    line += pieces.back();
    return line;
}

void TavrikAuthorizationLogger::logMethod(std::string_view displayName, std::initializer_list<Argument> arguments) {
    if (!isLoggable(kLevelInfo)) return;
    log(methodLine(displayName, arguments), kLevelInfo);
}
