#pragma once

#include <cstdint>
#include <memory>
#include <string>

// What the input formatters take from the entity validators: the customer-name rules and the longest
// phone number. The default answers the validators' values; tests install their own.
class EntityValidatorLimits {
public:
    virtual ~EntityValidatorLimits() = default;

    // The characters a customer name must not contain.
    virtual std::string invalidCustomerNameCharacters() const { return "\":<>"; }
    virtual std::uint64_t maxNameLength() const { return 100; }
    // Formatting characters included.
    virtual std::uint64_t maxPhoneNumberLength() const { return 20; }

    // The installed limits (the default ones until something else is installed); null restores them.
    static std::shared_ptr<const EntityValidatorLimits> shared();
    static void setShared(std::shared_ptr<const EntityValidatorLimits> limits);
};
