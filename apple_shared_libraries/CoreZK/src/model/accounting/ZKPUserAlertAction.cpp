/*
 * Turns one decoded element of an alert's button list into an action object, or into nothing when
 * a required member is unusable. alertActionForValue drives the member readers one after another
 * and passes their results to actionWithText, which okAction shares. The type and behavior readers
 * both go through wordIndex, which converts a word to its position in a list, so the order of
 * those lists is tied to the constants of the class. Equality and hash are kept in agreement, so
 * that equal actions hash alike.
 */
#include "model/accounting/ZKPUserAlertAction.h"

#include <functional>

#include "base/Class.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "config/ZKPAppConfig.h"
#include "utilities/ZKPLogger.h"

const base::Class& ZKPUserAlertAction::runtimeClass = base::ClassBuilder<ZKPUserAlertAction>::lazy(
    "ZKPUserAlertAction", [](base::ClassBuilder<ZKPUserAlertAction>& c) {
        // The names given here are separate strings from the fields they bind, so renaming a field
        // does not rename its property.
        c.property("text", &ZKPUserAlertAction::text_)
            .property("behavior", &ZKPUserAlertAction::behavior_)
            .property("type", &ZKPUserAlertAction::type_)
            .property("value", &ZKPUserAlertAction::value_);
    });

namespace {

const std::string& valueClassName(const base::Value* value) {
    // A missing member is reported under the class of a default-constructed value, so the log
    // lines always have a name to print and the null pointer is never dereferenced.
    static const base::Value kMissing;
    return base::Class::forValue(value ? *value : kMissing).name();
}

// The index of the word among the texts, for a text member; a failure is logged with the two messages.
std::optional<std::int64_t> wordIndex(const base::Value* value, std::initializer_list<std::string_view> words,
                                      std::string_view invalidWord, std::string_view invalidClass,
                                      const char* function) {
    // The kind is checked before asString is dereferenced below; a missing member ends here too.
    if (!value || !value->isString()) {
        ZKPLogError(base::format(invalidClass, valueClassName(value)), function);
        return std::nullopt;
    }
    std::int64_t index = 0;
    for (std::string_view word : words) {
        // The comparison is exact and case-sensitive: "Cancel" does not match "cancel" and falls
        // through to the invalid-word log line.
        if (*value->asString() == word) return index;
        ++index;
    }
    ZKPLogError(base::format(invalidWord, *value->asString()), function);
    return std::nullopt;
}

}  // namespace

std::shared_ptr<ZKPUserAlertAction> ZKPUserAlertAction::actionWithText(OptionalString text, std::int64_t behavior,
                                                                       std::int64_t type, OptionalString value) {
    auto action = std::make_shared<ZKPUserAlertAction>();
    action->text_ = std::move(text);
    action->behavior_ = behavior;
    action->type_ = type;
    action->value_ = std::move(value);
    return action;
}

// The button is labelled in the user's language but built with fixed codes, so it depends on no
// alert text and can stand in when that text gives no usable actions.
std::shared_ptr<ZKPUserAlertAction> ZKPUserAlertAction::okAction() {
    return actionWithText(ZKPAppConfig::sharedInstance()->localizedStringForKey("ALERT.OK", "OK", std::nullopt),
                          kBehaviorDismiss, kTypeCancel, std::nullopt);
}

std::shared_ptr<ZKPUserAlertAction> ZKPUserAlertAction::alertActionForValue(const base::Value& value) {
    const base::Dictionary* members = value.asDictionary();
    if (!members) {
        ZKP_LOG_ERROR(base::format("Encountered invalid alert action class %@!", valueClassName(&value)));
        return nullptr;
    }
    // The first failing member returns at once, which keeps a bad element to one log line. The
    // test is for presence, not content: an empty string is still accepted as a text.
    auto text = alertActionTextForValue(members->find("text"));
    if (!text) return nullptr;
    auto type = alertActionTypeForValue(members->find("type"));
    if (!type) return nullptr;
    auto behavior = alertActionBehaviorForValue(members->find("behavior"));
    if (!behavior) return nullptr;
    // The value reader's result is not tested, so a missing or wrongly typed value still yields an
    // action, just without a value.
    return actionWithText(std::move(text), *behavior, *type, alertActionValueForValue(members->find("value")));
}

ZKPUserAlertAction::OptionalString ZKPUserAlertAction::alertActionTextForValue(const base::Value* value) {
    if (value && value->isString()) return *value->asString();
    ZKP_LOG_ERROR(base::format("Encountered invalid alert action text class %@!", valueClassName(value)));
    return std::nullopt;
}

std::optional<std::int64_t> ZKPUserAlertAction::alertActionTypeForValue(const base::Value* value) {
    // The words must stay in the order of the kType constants, because the position is the result:
    // "confirm" is at position 2, which is kTypeConfirm. The function name is passed along so that
    // the log names this reader and not the shared helper.
    return wordIndex(value, {"cancel", "normal", "confirm", "destructive"}, "Encountered invalid alert action type %@!",
                     "Encountered invalid alert action type class %@!", __PRETTY_FUNCTION__);
}

std::optional<std::int64_t> ZKPUserAlertAction::alertActionBehaviorForValue(const base::Value* value) {
    // Same rule for the kBehavior constants: "external" is at position 2, which is
    // kBehaviorExternal.
    return wordIndex(value, {"dismiss", "exit", "external"}, "Encountered invalid alert action behavior %@!",
                     "Encountered invalid alert action behavior class %@!", __PRETTY_FUNCTION__);
}

ZKPUserAlertAction::OptionalString ZKPUserAlertAction::alertActionValueForValue(const base::Value* value) {
    if (!value) return std::nullopt;
    if (value->isString()) return *value->asString();
    ZKP_LOG_ERROR(base::format("Encountered invalid alert action value class %@!", valueClassName(value)));
    return std::nullopt;
}

bool ZKPUserAlertAction::isEqual(const base::Object& other) const {
    const auto* action = dynamic_cast<const ZKPUserAlertAction*>(&other);
    return action && text_ && action->text_ && *text_ == *action->text_ && type_ == action->type_ &&
           behavior_ == action->behavior_ && value_ == action->value_;
}

std::size_t ZKPUserAlertAction::hash() const {
    // The value is left out, so actions differing only there collide and isEqual tells them apart.
    // Multiplying by 31 keeps the defined pairs distinct, since behavior stays below 31:
    // destructive with external gives 3 * 31 + 2 = 95.
    return (text_ ? std::hash<std::string>()(*text_) : 0) ^ static_cast<std::size_t>(type_ * 31 + behavior_);
}

std::string ZKPUserAlertAction::description() const {
    return base::format("<#ZKPUserAlertAction text=%@; type=%ld; value=%@>", text_, type_, value_);
}
