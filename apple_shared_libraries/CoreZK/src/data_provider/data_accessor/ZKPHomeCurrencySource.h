#pragma once

#include <memory>
#include <optional>
#include <string>

// What the batch write asks of the company preferences: the home currency and whether multi-currency is
// on. The preferences accessor installs itself with setShared; until one is installed shared() answers
// null and every entity counts as home currency.
class ZKPHomeCurrencySource {
public:
    virtual ~ZKPHomeCurrencySource() = default;
    // The home currency code; none when unknown.
    virtual std::optional<std::string> homeCurrency() = 0;
    virtual bool multiCurrencyEnabled() = 0;

    static std::shared_ptr<ZKPHomeCurrencySource> shared();
    static void setShared(std::shared_ptr<ZKPHomeCurrencySource> source);
};
