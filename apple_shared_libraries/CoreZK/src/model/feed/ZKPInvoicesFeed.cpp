/*
 * Sorts invoice nodes into five lists by balance and days due, and searches each list through its
 * own cache. addInvoiceNode() chooses the lists once, from the node's values at that moment; a
 * later change of the node does not move it. The setters replace a single list and leave the
 * others alone, so keeping the lists consistent with each other is up to the caller. Any change
 * drops the results of all five.
 */
#include "model/feed/ZKPInvoicesFeed.h"

#include "base/ClassBuilder.h"
#include "base/Decimal.h"
#include "base/Error.h"
#include "base/Format.h"

const base::Class& ZKPInvoicesFeed::runtimeClass =
    base::ClassBuilder<ZKPInvoicesFeed>::lazy("ZKPInvoicesFeed", [](base::ClassBuilder<ZKPInvoicesFeed>&) {});

ZKPInvoicesFeed::ListPtr ZKPInvoicesFeed::invoicesFilteredBy(std::string_view filter, std::string_view invoicesName,
                                                             std::string_view lastFilterStringName,
                                                             std::string_view lastFilteredResultsName) {
    struct Named {
        std::string_view list;
        std::string_view lastFilterString;
        std::string_view lastFilteredResults;
        List ZKPInvoicesFeed::*member;
    };
    // Each row ties the three names of a list to a pointer to its member, so one loop serves every
    // list.
    static constexpr Named kLists[] = {
        {"openInvoices", "lastFilterStringOpen", "lastFilteredOpenInvoicesResults", &ZKPInvoicesFeed::openInvoices_},
        {"openNotOverdueInvoices", "lastFilterStringOpenNotOverdue", "lastFilteredOpenNotOverdueInvoicesResults",
         &ZKPInvoicesFeed::openNotOverdueInvoices_},
        {"overdueInvoices", "lastFilterStringOverdue", "lastFilteredOverdueInvoicesResults",
         &ZKPInvoicesFeed::overdueInvoices_},
        {"paidInvoices", "lastFilterStringPaid", "lastFilteredPaidInvoicesResults", &ZKPInvoicesFeed::paidInvoices_},
        {"allInvoices", "lastFilterStringAll", "lastFilteredAllInvoicesResults", &ZKPInvoicesFeed::allInvoices_},
    };
    // All three names must come from the same row; "openInvoices" paired with
    // "lastFilterStringPaid" matches nothing and ends in the exception.
    for (const Named& named : kLists)
        if (named.list == invoicesName && named.lastFilterString == lastFilterStringName &&
            named.lastFilteredResults == lastFilteredResultsName)
            return (this->*named.member).filteredBy(filter);
    throw base::InternalInconsistency(base::format("ZKPInvoicesFeed has no list %@ with the fields %@ and %@",
                                                   invoicesName, lastFilterStringName, lastFilteredResultsName));
}

// Only results are dropped and the last search texts stay. A list search needs both to reuse or
// narrow, so the next one scans the full list.
void ZKPInvoicesFeed::clearCaches() {
    openInvoices_.dropResult();
    openNotOverdueInvoices_.dropResult();
    overdueInvoices_.dropResult();
    paidInvoices_.dropResult();
    allInvoices_.dropResult();
}

void ZKPInvoicesFeed::clearData() {
    openInvoices_.removeAll();
    openNotOverdueInvoices_.removeAll();
    overdueInvoices_.removeAll();
    paidInvoices_.removeAll();
    allInvoices_.removeAll();
    clearCaches();
}

void ZKPInvoicesFeed::setOpenInvoices(NodeList nodes) {
    openInvoices_.setList(std::move(nodes));
    clearCaches();
}

void ZKPInvoicesFeed::setOpenNotOverdueInvoices(NodeList nodes) {
    openNotOverdueInvoices_.setList(std::move(nodes));
    clearCaches();
}

void ZKPInvoicesFeed::setOverdueInvoices(NodeList nodes) {
    overdueInvoices_.setList(std::move(nodes));
    clearCaches();
}

void ZKPInvoicesFeed::setPaidInvoices(NodeList nodes) {
    paidInvoices_.setList(std::move(nodes));
    clearCaches();
}

void ZKPInvoicesFeed::setAllInvoices(NodeList nodes) {
    allInvoices_.setList(std::move(nodes));
    clearCaches();
}

void ZKPInvoicesFeed::addInvoiceNode(std::shared_ptr<Node> node) {
    // The node is dereferenced at once, so it must not be null.
    const std::optional<base::Decimal>& balance = node->balance();
    if (balance && balance->isZero()) {
        paidInvoices_.append(node);
    } else if (balance && *balance > base::Decimal() && node->numDaysDue() > 0) {
        overdueInvoices_.append(node);
        openInvoices_.append(node);
    } else {
        openNotOverdueInvoices_.append(node);
        openInvoices_.append(node);
    }
    // The node is moved only here, after the branches have copied the pointer and finished reading
    // its balance.
    allInvoices_.append(std::move(node));
    clearCaches();
}
