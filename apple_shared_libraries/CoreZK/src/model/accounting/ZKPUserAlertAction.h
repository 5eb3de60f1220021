#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Object.h"
#include "base/Value.h"

// One button of a user alert: its title, what pressing it does and how it looks, and an optional argument
// (the web address of an "external" button).
class ZKPUserAlertAction : public base::Object {
public:
    using OptionalString = std::optional<std::string>;

    // What pressing the button does.
    static constexpr std::int64_t kBehaviorDismiss = 0;
    static constexpr std::int64_t kBehaviorExit = 1;
    static constexpr std::int64_t kBehaviorExternal = 2;
    // How the button looks.
    static constexpr std::int64_t kTypeCancel = 0;
    static constexpr std::int64_t kTypeNormal = 1;
    static constexpr std::int64_t kTypeConfirm = 2;
    static constexpr std::int64_t kTypeDestructive = 3;

    ZKPUserAlertAction() = default;

    const OptionalString& text() const { return text_; }
    void setText(OptionalString text) { text_ = std::move(text); }
    std::int64_t behavior() const { return behavior_; }
    void setBehavior(std::int64_t behavior) { behavior_ = behavior; }
    std::int64_t type() const { return type_; }
    void setType(std::int64_t type) { type_ = type; }
    const OptionalString& value() const { return value_; }
    void setValue(OptionalString value) { value_ = std::move(value); }

    static std::shared_ptr<ZKPUserAlertAction> actionWithText(OptionalString text, std::int64_t behavior,
                                                              std::int64_t type, OptionalString value);
    // The localized "ALERT.OK" ("OK"), dismiss, cancel, no value.
    static std::shared_ptr<ZKPUserAlertAction> okAction();

    // Readers of one element of an alert text's "actions" and of its members; a null member pointer is a
    // missing member. A failure logs one error line and answers nothing; a "value" of the wrong kind is
    // logged and left out.
    static std::shared_ptr<ZKPUserAlertAction> alertActionForValue(const base::Value& value);
    static OptionalString alertActionTextForValue(const base::Value* value);
    static std::optional<std::int64_t> alertActionTypeForValue(const base::Value* value);
    static std::optional<std::int64_t> alertActionBehaviorForValue(const base::Value* value);
    static OptionalString alertActionValueForValue(const base::Value* value);

    // An action with a present and equal text, equal type and behavior, and equal values (both missing or
    // both present and equal).
    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    std::string debugDescription() const { return description(); }

    static const base::Class& runtimeClass;

private:
    OptionalString text_;
    std::int64_t behavior_ = kBehaviorDismiss;
    std::int64_t type_ = kTypeCancel;
    OptionalString value_;
};
