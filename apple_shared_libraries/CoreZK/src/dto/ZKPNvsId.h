#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Class.h"
#include "base/Object.h"

// A v2 id: a domain and an id, written "domain!id".
class ZKPNvsId : public base::Object {
public:
    ZKPNvsId() = default;
    // From the text form; a text with fewer than two parts is logged as an invalid id format and gives an
    // id without parts.
    explicit ZKPNvsId(std::optional<std::string_view> zkpId);

    const std::optional<std::string>& domain() const { return domain_; }
    void setDomain(std::optional<std::string> domain) { domain_ = std::move(domain); }
    const std::optional<std::string>& value() const { return value_; }
    void setValue(std::optional<std::string> value) { value_ = std::move(value); }

    // The text form, "domain!id".
    std::string zkpId() const;
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    std::optional<std::string> domain_;
    std::optional<std::string> value_;
};
