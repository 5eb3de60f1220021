#include "model/feed/ZKPEstimatesFeed.h"

#include "base/ClassBuilder.h"
#include "model/accounting/ZKPEstimate.h"

const base::Class& ZKPEstimatesFeed::runtimeClass = base::ClassBuilder<ZKPEstimatesFeed>::lazy(
    "ZKPEstimatesFeed", [](base::ClassBuilder<ZKPEstimatesFeed>&) {});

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
    if (const std::optional<std::string>& status = node->status()) {
        if (*status == "Pending") {
            pendingEstimates_.append(node);
        } else if (*status == ZKPEstimate::kStatusAccepted) {
            acceptedEstimates_.append(node);
        } else if (*status == ZKPEstimate::kStatusClosed) {
            closedEstimates_.append(node);
        } else if (*status == ZKPEstimate::kStatusRejected) {
            rejectedEstimates_.append(node);
        }
    }
    allEstimates_.append(std::move(node));
    clearCaches();
}
