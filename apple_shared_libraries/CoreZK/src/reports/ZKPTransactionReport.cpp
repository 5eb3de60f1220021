/*
 * Builds a text condition on txnDate from the bounds of the report's date filter, where either
 * bound may be absent.
 */
#include "reports/ZKPTransactionReport.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"

const base::Class& ZKPTransactionReport::runtimeClass =
    base::ClassBuilder<ZKPTransactionReport, ZKPReport>::lazy("ZKPTransactionReport", [](auto&) {});

std::string ZKPTransactionReport::getDateConditional() const {
    const auto& from = dateFilter()->fromDate();
    const auto& to = dateFilter()->toDate();
    // This test comes first because each of the single-bound tests below would also match here and
    // drop the other bound.
    if (from && to)
        return base::format("txnDate >= %@ AND txnDate <= %@", secondsText(*from), secondsText(*to));
    if (from) return base::format("txnDate >= %@", secondsText(*from));
    if (to) return base::format("txnDate <= %@", secondsText(*to));
    return "";
}
