#pragma once

#include <cstdint>
#include <memory>
#include <string>

// What the input formatters take from the entity validators: the customer-name rules and the longest
// phone number. The default asks the online edition's validators (ZKWCustomerValidator,
// ZKWPhoneNumberValidator); tests install their own.
class EntityValidatorLimits {
public:
    virtual ~EntityValidatorLimits() = default;

    // The characters a customer name must not contain.
    virtual std::string invalidCustomerNameCharacters() const;
    virtual std::uint64_t maxNameLength() const;
    // Formatting characters included.
    virtual std::uint64_t maxPhoneNumberLength() const;

    // The installed limits (the default ones until something else is installed); null restores them.
    static std::shared_ptr<const EntityValidatorLimits> shared();
    static void setShared(std::shared_ptr<const EntityValidatorLimits> limits);
};
