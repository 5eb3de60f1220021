/*
 * Records print requests instead of printing them. A factory fills in a request from a view or a
 * PDF path, and runOperation appends it to a process-wide list and shows it to the handler, if one
 * is set.
 */
#include "sys/PrintOperation.h"

#include "ui/View.h"

namespace sys {
namespace {
std::vector<PrintOperation::Request>& recorded() {
    static std::vector<PrintOperation::Request> all;
    return all;
}
std::function<void(const PrintOperation::Request&)>& runningHandler() {
    static std::function<void(const PrintOperation::Request&)> handler;
    return handler;
}
}  // namespace

std::shared_ptr<PrintOperation> PrintOperation::printOperationWithView(const std::shared_ptr<ui::View>& view, std::string jobName) {
    auto op = std::make_shared<PrintOperation>();
    op->request_.jobName = std::move(jobName);
    // The view is described now, so later changes to it do not alter the request; a null view
    // gives "view: none".
    op->request_.source = "view: " + (view ? view->describe() : std::string("none"));
    return op;
}

std::shared_ptr<PrintOperation> PrintOperation::printOperationWithDocument(std::string pdfPath, std::string jobName) {
    auto op = std::make_shared<PrintOperation>();
    op->request_.jobName = std::move(jobName);
    op->request_.source = "pdf: " + pdfPath;
    return op;
}

bool PrintOperation::runOperation() {
    // Recorded before the handler runs, so the handler already finds the request in
    // recordedRequests.
    recorded().push_back(request_);
    if (auto handler = runningHandler()) handler(request_);  // a copy: the handler may replace itself
    return true;
}

void PrintOperation::setRunningHandler(std::function<void(const Request&)> handler) { runningHandler() = std::move(handler); }

// Refers to the live list: a later run or a clear changes it and can invalidate iterators into it.
const std::vector<PrintOperation::Request>& PrintOperation::recordedRequests() { return recorded(); }
void PrintOperation::clearRecordedRequests() { recorded().clear(); }

}  // namespace sys
