/*
 * Replaces bracketed tokens in filter text by the results of registered functions.
 * registerFunction fills a mutex-guarded table keyed by class name and selector; expandCriteria
 * then scans the text from left to right, passes each token to evaluateExpression, which finds and
 * calls the function, and writes the result through getValueDescription. A token that cannot be
 * evaluated becomes empty text, and expansion goes on to the end. Inserted values are not scanned
 * for tokens again.
 */
#include "data_transfer/ZKPCriteriaFunctions.h"

#include <map>
#include <mutex>
#include <utility>

#include "base/Class.h"
#include "base/Format.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "utilities/ZKPLogger.h"

namespace {

struct Function {
    int arity = 0;
    ZKPCriteriaFunctions::Body body;
};

struct Registry {
    std::mutex mutex;
    // (class name, selector) → function.
    std::map<std::pair<std::string, std::string>, Function, std::less<>> functions;
};

Registry& registry() {
    // Built on first use, so registrations from static initialisers of other source files work
    // whatever the order in which those run.
    static Registry instance;
    return instance;
}

std::optional<Function> lookUp(const std::string& className, const std::string& selector) {
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    auto found = reg.functions.find(std::pair(className, selector));
    if (found == reg.functions.end()) return std::nullopt;
    // A copy, so the body runs after the lock is released and may itself use the registry without
    // deadlock.
    return found->second;
}

// The length of the line terminator at `at` that "." of a regular expression does not cross, else 0.
std::size_t lineTerminatorAt(std::string_view text, std::size_t at) {
    // As unsigned, since bytes from 0x80 up are negative where char is signed and would not equal
    // the constants below.
    const auto c = static_cast<unsigned char>(text[at]);
    if (c >= 0x0A && c <= 0x0D) return 1;
    // The UTF-8 forms of U+0085 and, below, of U+2028 and U+2029; the size tests keep a sequence
    // cut off at the end of the text from being read past it.
    if (c == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0x85) return 2;
    if (c == 0xE2 && at + 2 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0x80) {
        const auto last = static_cast<unsigned char>(text[at + 2]);
        if (last == 0xA8 || last == 0xA9) return 3;
    }
    return 0;
}

struct Token {
    std::size_t start;  // the "["
    std::size_t end;    // one past the "]"
};

// The next match of "\[(.*?)\]" from `from`.
std::optional<Token> nextToken(std::string_view text, std::size_t from) {
    // A "[" whose line ends before a "]" is passed over and the search goes on from the next "[".
    // Within a line the first "[" wins, so "[a [b c]" is one token with the text "a [b c".
    for (std::size_t open = text.find('[', from); open != std::string_view::npos;
         open = text.find('[', open + 1)) {
        for (std::size_t at = open + 1; at < text.size(); ++at) {
            if (text[at] == ']') return Token{open, at + 1};
            if (lineTerminatorAt(text, at)) break;
        }
    }
    return std::nullopt;
}

}  // namespace

bool ZKPCriteriaFunctions::registerFunction(std::string className, std::string selector, int arity,
                                            Body body) {
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    reg.functions.insert_or_assign(std::pair(std::move(className), std::move(selector)),
                                   Function{arity, std::move(body)});
    return true;
}

std::optional<std::string> ZKPCriteriaFunctions::expandCriteria(const std::optional<std::string>& text,
                                                                Style style) {
    if (!text) return std::nullopt;
    const std::string_view source = *text;
    auto token = nextToken(source, 0);
    if (!token) return text;
    std::string expanded;
    std::size_t previousEnd = 0;
    while (token) {
        expanded.append(source.substr(previousEnd, token->start - previousEnd));
        // Drops both brackets: "[ab]" at 0 has start 0 and end 4, so two characters are taken from
        // 1; "[]" gives an empty expression.
        const auto expression = source.substr(token->start + 1, token->end - token->start - 2);
        expanded += getValueDescription(evaluateExpression(expression, style, source), style.shiftDates);
        previousEnd = token->end;
        token = nextToken(source, previousEnd);
    }
    expanded.append(source.substr(previousEnd));
    return expanded;
}

base::Value ZKPCriteriaFunctions::evaluateExpression(std::string_view expression, Style style,
                                                     std::string_view criteria) {
    const auto space = expression.find(' ');
    // Bracketed text without a space is thus removed from the filter, with no log entry.
    if (space == std::string_view::npos) return {};
    const std::string className(expression.substr(0, space));
    if (!base::Class::named(className)) {
        ZKP_LOG_ERROR(base::format("Unknown class specified for dynamic expression: %@", className));
        return {};
    }
    const std::string_view rest = expression.substr(space + 1);
    std::string selector;
    std::optional<std::string> argument;
    if (const auto colon = rest.find(':'); colon == std::string_view::npos) {
        selector = std::string(rest);
    } else {
        // The colon belongs to the selector: "valueFor:a:b" gives the selector "valueFor:" and the
        // argument "a"; what follows the second colon is dropped.
        selector = std::string(rest.substr(0, colon)) + ":";
        const std::string_view after = rest.substr(colon + 1);
        argument = std::string(after.substr(0, after.find(':')));
    }
    const std::string subject(style.reportWholeCriteria ? criteria : expression);
    const auto function = lookUp(className, selector);
    if (!function || !function->body) {
        ZKP_LOG_ERROR(
            style.reportWholeCriteria
                ? base::format(
                      "Unknown selector specified in filter: %@ on class %@ for criteria %@",
                      selector, className, subject)
                : base::format(
                      "Unknown selector specified in filter: %@ on class %@ for expression %@",
                      selector, className, subject));
        return {};
    }
    if (function->arity == 0) return function->body(std::nullopt);
    if (function->arity == 1) return function->body(argument);
    ZKP_LOG_ERROR(
        style.reportWholeCriteria
            ? base::format("Invalid number of arguments for selector %@ on class %@ for criteria %@",
                           selector, className, subject)
            : base::format("Invalid number of arguments for selector %@ on class %@ for expression %@",
                           selector, className, subject));
    return {};
}

std::string ZKPCriteriaFunctions::getValueDescription(const base::Value& value, bool shiftDates) {
    if (value.isNull()) return "";
    if (auto date = value.asDate()) {
        // Shifted, 10:00:00.000 is written as 09:59:59.000.
        return rfc3339ZuluDateStringWithMilliseconds(
            shiftDates ? base::Date(date->timeIntervalSince1970() - 1) : *date);
    }
    return value.description();
}

std::string ZKPCriteriaFunctions::substituteOperand(std::string_view condition, const base::Value& operand) {
    std::string result(condition);
    // "Name LIKE '%@%'" with the operand Al becomes "Name LIKE 'Al%'"; a "%@" inside the operand's
    // own text is not replaced again.
    if (const auto at = result.find("%@"); at != std::string::npos)
        result.replace(at, 2, operand.description());
    return result;
}
