#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "uiNavigation/ZKNCommandChain.h"

namespace web {
class WebView;
}

// What the company controller needs of a company window's web container; the container derives from it.
// It answers chain messages about its page (page ready, company setup, unsaved edits, back and forward)
// and performs navigation commands.
class ZKWWebViewControllerInterface : public ZKNCommandChain {
public:
    // The page reported "page-ready".
    virtual bool isZKWPageReady() const = 0;
    // Shows the status overlay of a failed hydration.
    virtual void hydrationFailed() = 0;
    virtual std::shared_ptr<web::WebView> webView() const = 0;
    virtual bool isClientCompany() const { return false; }
    virtual bool isPayrollEnabled() const { return false; }
    // The page's embedded controller can perform the form action ("trowserPrint:", ...).
    virtual bool canHandleAction(const std::string& action) const {
        (void)action;
        return false;
    }

    // Menu actions of the company, by menu tag or type; the page performs them.
    virtual void openCreateMenuItemWithTag(std::int64_t tag) { (void)tag; }
    virtual void openCompanyMenuItemWithTag(std::int64_t tag) { (void)tag; }
    virtual void openNavMenuItemWithTag(std::int64_t tag) { (void)tag; }
    virtual void openReportsMenuItemWithTag(std::int64_t tag) { (void)tag; }
    virtual void openNavItemOfType(std::int64_t type) { (void)type; }
    virtual void globalActionOfType(std::int64_t type) { (void)type; }
    virtual void trowserActionOfType(std::int64_t type) { (void)type; }
};
