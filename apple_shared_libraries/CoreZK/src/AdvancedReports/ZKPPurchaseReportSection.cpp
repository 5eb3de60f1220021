/*
 * Describes the section class to the runtime by pairing six property names with their getters and
 * setters, so that code holding only a name, such as a query that fills objects from columns, can
 * reach the matching field.
 */
#include "AdvancedReports/ZKPPurchaseReportSection.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPPurchaseReportSection::runtimeClass =
    base::ClassBuilder<ZKPPurchaseReportSection>::lazy(
        "ZKPPurchaseReportSection", [](base::ClassBuilder<ZKPPurchaseReportSection>& c) {
            // The report's top-level query asks for accountId, accountName and total by these
            // strings, so a name changed here must change there too.
            c.property("total", &ZKPPurchaseReportSection::total, &ZKPPurchaseReportSection::setTotal)
                .property("contactId", &ZKPPurchaseReportSection::contactId,
                          &ZKPPurchaseReportSection::setContactId)
                .property("contactName", &ZKPPurchaseReportSection::contactName,
                          &ZKPPurchaseReportSection::setContactName)
                .property("accountId", &ZKPPurchaseReportSection::accountId,
                          &ZKPPurchaseReportSection::setAccountId)
                .property("accountName", &ZKPPurchaseReportSection::accountName,
                          &ZKPPurchaseReportSection::setAccountName)
                .property("txnDateGroup", &ZKPPurchaseReportSection::txnDateGroup,
                          &ZKPPurchaseReportSection::setTxnDateGroup);
        });
