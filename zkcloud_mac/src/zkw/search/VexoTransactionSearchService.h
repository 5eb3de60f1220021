#pragma once

#include <mutex>

#include "base/SequenceChecker.h"
#include "zkw/services/VexoService.h"

// The transaction search of the services platform: the fixed path, then "?" and the query string when there is
// one, sent as set (the caller encodes it). The model is the JSON object.
class VexoTransactionSearchService : public VexoService {
public:
    std::string className() const override { return "VexoTransactionSearchService"; }
    std::optional<std::string> getEndpoint() override;
    static std::string getEndpointBase() { return "/vexoOAuthService/search/transaction"; }

    std::string queryString() const;
    void setQueryString(std::string query);

private:
    mutable base::Mutex mutex_;  // queryString_
    std::string queryString_;
};
