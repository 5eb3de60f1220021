/*
 * Turns an id held in a result-set column into the entity it names, by asking that entity's data
 * accessor for its summary. Customers and terms share one template, and the name forms first turn
 * the column name into an index, so both routes end in the same lookup. Nothing but the id is
 * taken from the result set.
 */
#include "data_provider/data_accessor/ResultSet+ZKPDataAccessorExtensions.h"

#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "data_provider/data_accessor/ZKPTermsDA.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPTerms.h"

namespace {

template <class Entity, class Accessor>
std::shared_ptr<Entity> summaryForColumnIndex(const sql::ResultSet& rs, int index) {
    auto id = rs.stringForColumnIndex(index);
    // A NULL column ends here, before an accessor is asked for.
    if (!id) return nullptr;
    auto accessor = ZKPDataAccessor::accessor<Accessor>();
    if (!accessor) return nullptr;
    auto found = accessor->getSummaryById(id);
    // An empty optional and an entity of another class both come out as null, so callers have a
    // single case to test.
    return found ? std::dynamic_pointer_cast<Entity>(*found) : nullptr;
}

}  // namespace

std::shared_ptr<ZKPCustomer> customerSummaryForColumnIndex(const sql::ResultSet& rs, int index) {
    return summaryForColumnIndex<ZKPCustomer, ZKPCustomerDataAccessor>(rs, index);
}

std::shared_ptr<ZKPCustomer> customerSummaryForColumn(const sql::ResultSet& rs, std::string_view name) {
    return customerSummaryForColumnIndex(rs, rs.columnIndexForName(name));
}

std::shared_ptr<ZKPCustomer> customerDetailForColumnIndex(const sql::ResultSet& rs, int index) {
    return customerSummaryForColumnIndex(rs, index);
}

std::shared_ptr<ZKPCustomer> customerDetailForColumn(const sql::ResultSet& rs, std::string_view name) {
    return customerSummaryForColumn(rs, name);
}

std::shared_ptr<ZKPTerms> termsForColumnIndex(const sql::ResultSet& rs, int index) {
    return summaryForColumnIndex<ZKPTerms, ZKPTermsDA>(rs, index);
}

std::shared_ptr<ZKPTerms> termsForColumn(const sql::ResultSet& rs, std::string_view name) {
    return termsForColumnIndex(rs, rs.columnIndexForName(name));
}
