#pragma once

#include <optional>
#include <string>

// The parts of a business address that the interface kit reads; the entity model's address derives
// from it.
class ZKPAddressInterface {
public:
    virtual ~ZKPAddressInterface() = default;

    virtual std::optional<std::string> line1() const = 0;
    virtual std::optional<std::string> line2() const = 0;
    virtual std::optional<std::string> city() const = 0;
    virtual std::optional<std::string> state() const = 0;
    virtual std::optional<std::string> zip() const = 0;
};
