/*
 * Sorts estimate nodes into four status lists plus one list of all, and lets callers search a list
 * by its name. Each list holds its own cached search result, and every change goes through a
 * method that drops all five caches afterwards, so a later search cannot narrow from a result that
 * predates the change. Code that changes a list by a new path has to call clearCaches too.
 */
#include "model/feed/ZKPEstimatesFeed.h"

#include "base/ClassBuilder.h"
#include "base/Error.h"
#include "base/Format.h"
#include "model/accounting/ZKPEstimate.h"

const base::Class& ZKPEstimatesFeed::runtimeClass = base::ClassBuilder<ZKPEstimatesFeed>::lazy(
    "ZKPEstimatesFeed", [](base::ClassBuilder<ZKPEstimatesFeed>&) {});

ZKPEstimatesFeed::ListPtr ZKPEstimatesFeed::estimatesFilteredBy(std::string_view filter, std::string_view estimatesName,
                                                               std::string_view lastFilterStringName,
                                                               std::string_view lastFilteredResultsName) {
    struct Named {
        std::string_view list;
        std::string_view lastFilterString;
        std::string_view lastFilteredResults;
        // A pointer to member, so one static table serves every instance; it is bound to this
        // object only at the call.
        List ZKPEstimatesFeed::*member;
    };
    static constexpr Named kLists[] = {
        {"acceptedEstimates", "lastFilterStringAccepted", "lastFilteredAcceptedEstimatesResults",
         &ZKPEstimatesFeed::acceptedEstimates_},
        {"closedEstimates", "lastFilterStringClosed", "lastFilteredClosedEstimatesResults",
         &ZKPEstimatesFeed::closedEstimates_},
        {"pendingEstimates", "lastFilterStringPending", "lastFilteredPendingEstimatesResults",
         &ZKPEstimatesFeed::pendingEstimates_},
        {"rejectedEstimates", "lastFilterStringRejected", "lastFilteredRejectedEstimatesResults",
         &ZKPEstimatesFeed::rejectedEstimates_},
        {"allEstimates", "lastFilterStringAll", "lastFilteredAllEstimatesResults", &ZKPEstimatesFeed::allEstimates_},
    };
    for (const Named& named : kLists)
        if (named.list == estimatesName && named.lastFilterString == lastFilterStringName &&
            named.lastFilteredResults == lastFilteredResultsName)
            return (this->*named.member).filteredBy(filter);
    throw base::InternalInconsistency(base::format("ZKPEstimatesFeed has no list %@ with the fields %@ and %@",
                                                   estimatesName, lastFilterStringName, lastFilteredResultsName));
}

void ZKPEstimatesFeed::clearCaches() {
    acceptedEstimates_.dropResult();
    closedEstimates_.dropResult();
    pendingEstimates_.dropResult();
    rejectedEstimates_.dropResult();
    allEstimates_.dropResult();
}

void ZKPEstimatesFeed::clearData() {
    acceptedEstimates_.removeAll();
    closedEstimates_.removeAll();
    pendingEstimates_.removeAll();
    rejectedEstimates_.removeAll();
    allEstimates_.removeAll();
    clearCaches();
}

void ZKPEstimatesFeed::setAcceptedEstimates(NodeList nodes) {
    // Only this list is replaced: allEstimates_ and totalEstimates() do not follow, so a caller
    // that sets the lists directly must keep them in agreement. The same holds for the other
    // setters.
    acceptedEstimates_.setList(std::move(nodes));
    clearCaches();
}

void ZKPEstimatesFeed::setClosedEstimates(NodeList nodes) {
    closedEstimates_.setList(std::move(nodes));
    clearCaches();
}

void ZKPEstimatesFeed::setPendingEstimates(NodeList nodes) {
    pendingEstimates_.setList(std::move(nodes));
    clearCaches();
}

void ZKPEstimatesFeed::setRejectedEstimates(NodeList nodes) {
    rejectedEstimates_.setList(std::move(nodes));
    clearCaches();
}

void ZKPEstimatesFeed::setAllEstimates(NodeList nodes) {
    allEstimates_.setList(std::move(nodes));
    clearCaches();
}

void ZKPEstimatesFeed::addEstimateNode(std::shared_ptr<Node> node) {
    // The node must not be null. One without a status goes into allEstimates_ only.
    if (const std::optional<std::string>& status = node->status()) {
        if (*status == "Pending") {
            // Appends the shared pointer itself, so the status list and allEstimates_ refer to the
            // same node and a change to it shows in both. Changing its status later does not move
            // it to another list.
            pendingEstimates_.append(node);
        } else if (*status == ZKPEstimate::kStatusAccepted) {
            acceptedEstimates_.append(node);
        } else if (*status == ZKPEstimate::kStatusClosed) {
            closedEstimates_.append(node);
        } else if (*status == ZKPEstimate::kStatusRejected) {
            rejectedEstimates_.append(node);
        }
    }
    // The move has to come last, since the branches above still read the node and its status.
    allEstimates_.append(std::move(node));
    clearCaches();
}
