#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "base/Value.h"
#include "TavrikAuthorizationExport.h"
#include "TavrikAuthorizationLoggerDelegate.h"

// The library's only logging facility: filters lines by level and hands the admitted ones to the host's
// delegate. It writes nothing itself. Safe to use from any thread.
class TAVRIK_EXPORT TavrikAuthorizationLogger : public base::Object {
public:
    static constexpr std::int64_t kLevelError = 1;
    static constexpr std::int64_t kLevelInfo = 3;
    static constexpr std::int64_t kLevelSensitive = 5;

    // One argument of an entry line, rendered by its kind.
    class Argument {
    public:
        // An object, text or callback: ": '<description>'", "(null)" when absent.
        Argument(std::nullptr_t) {}
        Argument(const char* text) : text_(text ? std::optional<std::string>(text) : std::nullopt) {}
        Argument(std::string_view text) : text_(std::string(text)) {}
        Argument(const std::string& text) : text_(text) {}
        Argument(const std::optional<std::string>& text) : text_(text) {}
        Argument(const base::Value& value) : text_(value.description()) {}
        template <class T>
            requires std::derived_from<T, base::Object>
        Argument(const std::shared_ptr<T>& object)
            : text_(object ? std::optional<std::string>(object->description()) : std::nullopt) {}
        template <class R, class... A>
        Argument(const std::function<R(A...)>& callback)
            : text_(callback ? std::optional<std::string>(callbackText(&callback)) : std::nullopt) {}
        // Unsigned 32 or 64 bits: ": '%ld'".
        Argument(std::uint32_t value) : kind_(Kind::Integer), integer_(value) {}
        Argument(std::uint64_t value) : kind_(Kind::Integer), integer_(static_cast<std::int64_t>(value)) {}
        // A standard boolean: ": 'YES'" or ": 'NO'".
        Argument(bool value) : kind_(Kind::Text), text_(value ? "YES" : "NO") {}
        // A reference to an object or an unsigned integer: ": '0x%lx'" and its address.
        static Argument address(const void* pointer);
        // The platform's one-byte boolean: ": '1'" or ": '0'".
        static Argument platformBool(bool value);

        // Signed integers are not an argument kind of the library's operations.
        Argument(int) = delete;
        Argument(long) = delete;
        Argument(long long) = delete;

        std::string render() const;

    private:
        enum class Kind { Text, Integer, Address };
        Argument(Kind kind, std::int64_t integer) : kind_(kind), integer_(integer) {}
        static std::string callbackText(const void* callback);

        Kind kind_ = Kind::Text;
        std::optional<std::string> text_;
        std::int64_t integer_ = 0;
    };

    static std::shared_ptr<TavrikAuthorizationLogger> sharedLogger();

    std::string className() const override { return "TavrikAuthorizationLogger"; }

    std::int64_t logLevel() const { return logLevel_.load(std::memory_order_relaxed); }
    void setLogLevel(std::int64_t level) { logLevel_.store(level, std::memory_order_relaxed); }
    // Not owned: the host keeps the delegate alive; a delegate that went away is not called.
    std::weak_ptr<TavrikAuthorizationLoggerDelegate> delegate() const { return delegate_.load(); }
    void setDelegate(std::weak_ptr<TavrikAuthorizationLoggerDelegate> delegate) { delegate_.store(std::move(delegate)); }

    // Whether lines of this level are admitted (logLevel is at least level).
    bool isLoggable(std::int64_t level) const { return logLevel() >= level; }
    // Hands "<LABEL>\t<message>" to the delegate when the level is admitted.
    void log(std::string_view message, std::int64_t level);
    // The entry line of an operation at level INFO: `displayName` ("-[Class name:other:]") with each
    // argument after its name part. Nothing is rendered unless INFO is admitted.
    void logMethod(std::string_view displayName, std::initializer_list<Argument> arguments = {});

    // "ERROR", "INFO", "SENSITIVE", else "UNKNOWN".
    static std::string_view labelForLevel(std::int64_t level);
    // The entry line logMethod writes.
    static std::string methodLine(std::string_view displayName, std::initializer_list<Argument> arguments);

    TavrikAuthorizationLogger() = default;

private:
    std::atomic<std::int64_t> logLevel_{0};
    std::atomic<std::weak_ptr<TavrikAuthorizationLoggerDelegate>> delegate_;
};
