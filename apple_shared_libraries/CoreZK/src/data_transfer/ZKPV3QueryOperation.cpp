/*
 * Builds the batch item of a query. The operation's state picks one of three forms: entity type
 * and page number for first-time use, the stored text as it stands when unpaged, or that text
 * extended for one page. The paged form is built anew from entitiesUpdatedSince, index and
 * pageSize on each call, so moving those values is enough to ask for the next page.
 */
#include "data_transfer/ZKPV3QueryOperation.h"

#include "base/Class.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPEntityBase.h"

const base::Class& ZKPV3QueryOperation::runtimeClass =
    base::ClassBuilder<ZKPV3QueryOperation, ZKPV3Operation>::lazy(
        "ZKPV3QueryOperation", [](base::ClassBuilder<ZKPV3QueryOperation, ZKPV3Operation>& c) {
            c.property("query", &ZKPV3QueryOperation::query_);
        });

namespace {

constexpr std::string_view kSortOrder = "ORDER BY MetaData.LastUpdatedTime ASC";

}  // namespace

std::string ZKPV3QueryOperation::getV3EntityType() const {
    const auto& classes = entityClasses();
    if (classes.empty() || !classes.front()) return {};
    return ZKPEntityBase::v3EntityType(*classes.front());
}

std::string ZKPV3QueryOperation::getPagingFilter() const {
    return base::format("MetaData.LastUpdatedTime >= '%@'", rfc3339ZuluDateStringWithMilliseconds(entitiesUpdatedSince()));
}

std::string ZKPV3QueryOperation::getPagingSortOrder() const { return isPaged() ? std::string(kSortOrder) : std::string(); }

// The caller must have checked that query_ holds a text. Index counts from 0 and STARTPOSITION
// from 1: index 0 writes no start, while index 1000 writes "STARTPOSITION 1001".
std::string ZKPV3QueryOperation::pagedQuery() const {
    const std::string& text = *query_;
    const std::string joiner = text.find(" WHERE ") != std::string::npos ? "&&" : "WHERE";
    const std::string start = index() >= 1 ? base::format("STARTPOSITION %d", index() + 1) : std::string();
    return base::format("%@ %@ %@ %@ MAXRESULTS %d %@", text, joiner, getPagingFilter(), kSortOrder, pageSize(), start);
}

void ZKPV3QueryOperation::fillV3Map(base::Dictionary& map) const {
    if (isFTUOperation()) {
        setJSONKeyValuePairs(map, {{"entityType", base::Value(getV3EntityType())},
                                   {"pageNumber", base::Value(pageNumber())}});
    } else if (query_) {
        // Without a text there is no query to send, paged or not.
        setJSONValue(map, base::Value(isPaged() ? pagedQuery() : *query_), ZKP_V3_QUERY);
    }
    // The base class adds the id in all three forms, even when there was no text to send.
    ZKPV3Operation::fillV3Map(map);
}

std::string ZKPV3QueryOperation::description() const {
    return base::format("[ZKPV3QueryOperation %@; query=%@; v3Map=%@]", ZKPV3Operation::description(), query_,
                        base::Value(v3Map()).description());
}
