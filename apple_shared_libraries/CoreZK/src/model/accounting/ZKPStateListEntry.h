#pragma once

#include <optional>
#include <string>

#include "base/Class.h"
#include "base/Object.h"

// One entry of a state, province or county list: the country code as the caller gave it, the value an
// address keeps in its state field and the name shown. Entries with a country and an abbreviation are
// equal when both match ignoring case; otherwise an entry equals only itself.
class ZKPStateListEntry : public base::Object {
public:
    ZKPStateListEntry() = default;
    ZKPStateListEntry(std::optional<std::string> country, std::optional<std::string> abbreviation,
                      std::optional<std::string> name)
        : country_(std::move(country)), abbreviation_(std::move(abbreviation)), name_(std::move(name)) {}

    const std::optional<std::string>& country() const { return country_; }
    void setCountry(std::optional<std::string> v) { country_ = std::move(v); }
    const std::optional<std::string>& abbreviation() const { return abbreviation_; }
    void setAbbreviation(std::optional<std::string> v) { abbreviation_ = std::move(v); }
    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> v) { name_ = std::move(v); }

    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    std::optional<std::string> country_;
    std::optional<std::string> abbreviation_;
    std::optional<std::string> name_;
};
