/*
 * Registers the four fields of a tax code row by name and builds a row's text form.
 * ZKPAdvancedTaxCodeSummaryReport hands runtimeClass and the same names to its query, so a name
 * changed here must change in generateResult too.
 */
#include "AdvancedReports/ZKPAdvancedTaxCodeListReportSummary.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"

const base::Class& ZKPAdvancedTaxCodeListReportSummary::runtimeClass =
    base::ClassBuilder<ZKPAdvancedTaxCodeListReportSummary>::lazy(
        "ZKPAdvancedTaxCodeListReportSummary",
        [](base::ClassBuilder<ZKPAdvancedTaxCodeListReportSummary>& c) {
            c.property("internalId", &ZKPAdvancedTaxCodeListReportSummary::internalId,
                       &ZKPAdvancedTaxCodeListReportSummary::setInternalId)
                .property("name", &ZKPAdvancedTaxCodeListReportSummary::name,
                          &ZKPAdvancedTaxCodeListReportSummary::setName)
                .property("descriptionText", &ZKPAdvancedTaxCodeListReportSummary::descriptionText,
                          &ZKPAdvancedTaxCodeListReportSummary::setDescriptionText)
                .property("aggregateRate", &ZKPAdvancedTaxCodeListReportSummary::aggregateRate,
                          &ZKPAdvancedTaxCodeListReportSummary::setAggregateRate);
        });

// An absent field prints as "(null)", so an absent name and an empty one can be told apart.
// aggregateRate is left out of the text.
std::string ZKPAdvancedTaxCodeListReportSummary::description() const {
    return base::format("<%@: internalId: %@, name: %@, descriptionText: %@>", className(),
                        internalId_.value_or("(null)"), name_.value_or("(null)"), descriptionText_.value_or("(null)"));
}
