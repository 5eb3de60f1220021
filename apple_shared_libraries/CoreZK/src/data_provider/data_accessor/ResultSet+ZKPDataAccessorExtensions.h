#pragma once

#include <memory>
#include <string_view>

#include "sql/ResultSet.h"

class ZKPCustomer;
class ZKPTerms;

// Readers of entities whose id a column holds: the summary from the entity's accessor (memory cache first),
// null for NULL or an id without a row. The name forms look the column up by name first. The customer
// detail readers answer the summary as well.
std::shared_ptr<ZKPCustomer> customerSummaryForColumn(const sql::ResultSet& rs, std::string_view name);
std::shared_ptr<ZKPCustomer> customerSummaryForColumnIndex(const sql::ResultSet& rs, int index);
std::shared_ptr<ZKPCustomer> customerDetailForColumn(const sql::ResultSet& rs, std::string_view name);
std::shared_ptr<ZKPCustomer> customerDetailForColumnIndex(const sql::ResultSet& rs, int index);
std::shared_ptr<ZKPTerms> termsForColumn(const sql::ResultSet& rs, std::string_view name);
std::shared_ptr<ZKPTerms> termsForColumnIndex(const sql::ResultSet& rs, int index);
