#pragma once

#include <optional>
#include <string>

#include "base/Value.h"

// Adopted by the references and records that the bank-feed service's JSON fills.
class ZKPEntityBaseProtocol {
public:
    virtual ~ZKPEntityBaseProtocol() = default;

    // Fills the object from one decoded JSON object.
    virtual void entityFromNextGenMap(const base::Dictionary& map) = 0;
    virtual const std::optional<std::string>& entityId() const = 0;
    virtual void setEntityId(std::optional<std::string> id) = 0;
    // Optional; no adopter writes a map.
    virtual std::optional<base::Dictionary> toNextGenMap() const { return std::nullopt; }
};
