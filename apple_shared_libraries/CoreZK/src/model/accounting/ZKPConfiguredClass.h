#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "base/SharedSlot.h"
#include "model/accounting/ZKPValidation.h"

// The base of the classes that platform configuration keys name: validators and feature informants. Each
// such class is one stateless shared instance (its sharedInstance()), registered by class name with the
// platform configuration (ZKPPlatformConfiguration::registerSharedInstance), so that classForKey and
// singletonForKey answer it; an edition's subclass (ZKW prefix) overrides the operations it changes.
//
// Callers ask zkpConfiguredInstance<Base>(key) on every use. When the key names no class of that kind, the
// answer is the base class's stand-in: its limits are 0, its switches NO, and its checks fail with the base
// class's code for the check, logging the key once per process.
class ZKPConfiguredClass : public base::Object {
public:
    // Marks the constructor of a stand-in.
    struct StandIn {
        std::string key;
    };

    bool isStandIn() const { return standInKey_.has_value(); }
    const std::optional<std::string>& standInKey() const { return standInKey_; }

protected:
    ZKPConfiguredClass() = default;
    explicit ZKPConfiguredClass(StandIn standIn) : standInKey_(std::move(standIn.key)) {}

    // The value, or 0 for a stand-in.
    std::int64_t limit(std::int64_t value) const { return isStandIn() ? 0 : value; }
    // The switch, or NO for a stand-in.
    bool featureSwitch(bool value) const { return !isStandIn() && value; }
    // A stand-in's answer to a check: the code, with the key logged the first time.
    ZKPValidationResult refuseAsStandIn(std::int64_t code) const;

private:
    std::optional<std::string> standInKey_;
};

// The one shared instance of a configured class, made on first use (the slot empties between tests).
template <class T>
std::shared_ptr<T> zkpSharedInstanceOf() {
    static base::SharedSlot<T> slot([] { return std::make_shared<T>(); });
    return slot.get();
}

// Registers the shared instances of the library's configured classes (once; every lookup calls it).
void zkpRegisterConfiguredClasses();
// The shared instance of the class that the current platform configuration names under the key; null when
// the key names none (or a class without a shared instance).
base::ObjectRef zkpConfiguredObject(std::string_view key);

// The configured instance when it is a T, else T's stand-in for the key.
template <class T>
std::shared_ptr<const T> zkpConfiguredInstance(std::string_view key) {
    if (auto configured = std::dynamic_pointer_cast<const T>(zkpConfiguredObject(key))) return configured;
    return std::make_shared<const T>(ZKPConfiguredClass::StandIn{std::string(key)});
}
