#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Object.h"
#include "model/protocol/ZKPPagingInfo.h"
#include "model/protocol/ZKPZKEntityOperation.h"

// The transaction filter of a read: element "transactionFilter" with the attributes "status" ("all",
// "paid", "open"), "dateFrom" and "dateTo".
class ZKPTransactionFilter : public base::Object {
public:
    std::optional<std::string> status;
    std::optional<base::Date> dateFrom;
    std::optional<base::Date> dateTo;

    std::string description() const override;

    static const base::Class& runtimeClass;
};

// A read of the entities of one type: all changed since a time, page by page, or a list of ids. Element
// "zkReadOperation".
class ZKPZKReadOperation : public ZKPZKEntityOperation {
public:
    using IdList = std::vector<std::shared_ptr<ZKPId>>;

    bool thinObjects = false;
    std::optional<base::Date> updatedSince;
    std::shared_ptr<ZKPPagingInfo> pagingInfo;
    IdList idList;
    IdList partyReferenceIdList;
    std::shared_ptr<ZKPTransactionFilter> transactionFilter;

    // YES exactly when the id list is empty: a read by ids leaves the stored last update time.
    bool usesUpdateTime() const override;
    // With paging info of a size above 0, whether the entity result filled the page. A missing result or
    // one of another kind is logged and answers NO.
    bool hasMoreDataToFetch(const std::shared_ptr<ZKPOperationResult>& result) const override;

    std::string description() const override;

    static const base::Class& runtimeClass;
};
