#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Object.h"
#include "base/Value.h"

class ZKPDTXServiceFindMatchTransactionRef;
class ZKPDTXTransaction;

// The candidates of a find-matches reply, in the home currency and in foreign currencies, each sorted for
// the bank transaction they are for.
class ZKPDTXServiceFindMatchesTransactionRefResult : public base::Object {
public:
    using Candidates = std::vector<std::shared_ptr<ZKPDTXServiceFindMatchTransactionRef>>;

    // None when the reply is not a JSON object; an empty or missing list stays none.
    static std::shared_ptr<ZKPDTXServiceFindMatchesTransactionRefResult>
    findMatchesTransactionRefResultFromResponse(const base::Value& response, const ZKPDTXTransaction& transaction);
    // By the open balance signed by the bank transaction's direction, larger first; equal ones by day,
    // later first.
    static Candidates sortZKPDTXServiceFindMatchTransactionRef(Candidates candidates,
                                                              const ZKPDTXTransaction& transaction);

    const std::optional<Candidates>& homeCurrencyMatches() const { return homeCurrencyMatches_; }
    const std::optional<Candidates>& foreignCurrencyMatches() const { return foreignCurrencyMatches_; }

    std::string description() const override;
    std::string debugDescription() const { return description(); }
    std::string className() const override { return "ZKPDTXServiceFindMatchesTransactionRefResult"; }

private:
    std::optional<Candidates> homeCurrencyMatches_;
    std::optional<Candidates> foreignCurrencyMatches_;
};
