/*
 * Builds the section headers of the invoice lists and summaries. The factory sets the type, looks
 * up the title and stores the balance, so a caller gets a complete section from one call.
 */
#include "AdvancedReports/ZKPInvoiceReportSection.h"

#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "config/ZKPAppConfig.h"

namespace {
const base::Class& kClass =
    base::ClassBuilder<ZKPInvoiceReportSection, ZKPAdvancedReportSection>("ZKPInvoiceReportSection")
        .property("type", &ZKPInvoiceReportSection::type, &ZKPInvoiceReportSection::setType)
        .property("sum", &ZKPInvoiceReportSection::sum, &ZKPInvoiceReportSection::setSum);
}

// The sum is passed on as it is: no value means the section has no balance to show, which differs
// from a balance of zero.
std::shared_ptr<ZKPInvoiceReportSection> ZKPInvoiceReportSection::make(std::uint64_t type, std::string_view titleKey,
                                                                       std::string_view defaultTitle,
                                                                       std::optional<base::Decimal> sum) {
    auto section = std::make_shared<ZKPInvoiceReportSection>();
    section->setType(type);
    // An empty title key skips the lookup altogether, so the section name stays unset and the
    // default title is not used either.
    if (!titleKey.empty())
        section->setSectionName(ZKPAppConfig::sharedInstance()
                                    ->localizedStringForKey(std::string(titleKey), std::string(defaultTitle), std::nullopt)
                                    .value_or(std::string(defaultTitle)));
    section->setSum(std::move(sum));
    return section;
}

// A missing name or sum prints as "(null)".
std::string ZKPInvoiceReportSection::description() const {
    return base::format("<%@: %p> type: %lu name: %@ sum: %@", className(), static_cast<const void*>(this),
                        static_cast<unsigned long>(type_), sectionName().value_or("(null)"),
                        sum_ ? sum_->toString() : std::string("(null)"));
}
