#pragma once

#include <optional>
#include <string>

#include "data_transfer/ZKPV3Operation.h"

// A query item: "Query" with the generator's text, paged by the last-updated time unless the operation is
// not paged (count queries never are), or the first-time-use form ("entityType", "pageNumber").
class ZKPV3QueryOperation : public ZKPV3Operation {
public:
    const std::optional<std::string>& query() const { return query_; }
    void setQuery(std::optional<std::string> query) { query_ = std::move(query); }

    // The V3 name of the first entity class; empty without one.
    std::string getV3EntityType() const;
    // "MetaData.LastUpdatedTime >= '<entitiesUpdatedSince, UTC with milliseconds>'".
    std::string getPagingFilter() const;
    // "ORDER BY MetaData.LastUpdatedTime ASC" when paged, else empty.
    std::string getPagingSortOrder() const;

    void fillV3Map(base::Dictionary& map) const override;
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    // The paged query text.
    std::string pagedQuery() const;

    std::optional<std::string> query_;
};
