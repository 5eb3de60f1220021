#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "data_provider/data_accessor/ZKPUnschematizedDataAccessor.h"

class ZKPAccount;

// The register of one account as a file, keyed by the account id: at most 5000 lines, stale after 12
// hours or when its balance no longer matches the account's.
class ZKPUnschematizedRegisterDataAccessor : public ZKPUnschematizedDataAccessor {
public:
    static constexpr std::size_t kMaxLines = 5000;
    static constexpr double kStaleAge = 43200;

    std::string className() const override { return "ZKPUnschematizedRegisterDataAccessor"; }
    std::string dataType() const override { return "register"; }

    base::Value dataHeaderFromParsedData(const base::Array& parsed) const override;
    std::optional<std::string> dataIDFromParsedData(const base::Array& parsed) const override;
    base::Value dataArrayFromParsedData(const base::Array& parsed) const override;
    base::Value dataForCacheFromParsedData(const base::Array& parsed) const override;

    // The cached register lines; none without an account id or a readable, non-empty file. `isStale`
    // says whether the file is older than 12 hours, or its first balance differs from the account's
    // balance with sub-accounts while the account was updated after the file.
    std::optional<base::Array> dataForAccount(const ZKPAccount& account, bool& isStale) const;
};
