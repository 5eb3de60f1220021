#pragma once

#include <memory>

#include "base/Data.h"
#include "net/URLRequest.h"

namespace ui {
class Window;
}
class ZKNCompanyController;

// A popup or PDF sub-window of a company, as its company controller sees it. The sub-window sends
// subWindowWillClose to its company controller as it closes.
class ZKNSubWindowControllerInterface {
public:
    virtual ~ZKNSubWindowControllerInterface() = default;

    virtual std::shared_ptr<ui::Window> window() const = 0;
    // Weak.
    virtual void setCompanyController(const std::shared_ptr<ZKNCompanyController>& controller) = 0;
    virtual void close() = 0;
    // The form action "print" on the key sub-window: a popup prints its page, a PDF window its document.
    virtual void printForFormAction() {}
    // A popup: its web view loads the request in its main frame.
    virtual void loadRequest(const net::URLRequest& request) { (void)request; }
    // A PDF window: the document it holds, then printed or shown.
    virtual void setPDFDocument(const base::Data& document) { (void)document; }
    virtual void printDocument() {}
    virtual void showDocument() {}
};
