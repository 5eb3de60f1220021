#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class View;
}

namespace sys {

// Printing as recorded requests: what would go to the printer (a view or a PDF document) with its job
// name; a desktop backend hands them to the print dialog.
class PrintOperation {
public:
    struct Request {
        std::string jobName;
        std::string source;  // "view: <description>" or "pdf: <path>"
        bool showsPrintPanel = true;
        bool showsOrientationChoice = false;  // the print panel offers the page orientation
        bool autoRotates = false;             // each page turned to fit the paper's orientation
        bool scalesPages = true;              // pages scaled to the paper
    };

    static std::shared_ptr<PrintOperation> printOperationWithView(const std::shared_ptr<ui::View>& view, std::string jobName = {});
    static std::shared_ptr<PrintOperation> printOperationWithDocument(std::string pdfPath, std::string jobName = {});
    void setShowsPrintPanel(bool shows) { request_.showsPrintPanel = shows; }
    void setShowsOrientationChoice(bool shows) { request_.showsOrientationChoice = shows; }
    void setAutoRotates(bool rotates) { request_.autoRotates = rotates; }
    void setScalesPages(bool scales) { request_.scalesPages = scales; }
    // Records the request; answers true (the headless printer takes everything).
    bool runOperation();
    const Request& request() const { return request_; }

    static const std::vector<Request>& recordedRequests();
    static void clearRecordedRequests();
    // Runs while a request is being printed (as while the print dialog is up); none by default.
    static void setRunningHandler(std::function<void(const Request&)> handler);

private:
    Request request_;
};

}  // namespace sys
