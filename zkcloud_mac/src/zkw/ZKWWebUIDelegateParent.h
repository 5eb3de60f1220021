#pragma once

#include <memory>
#include <string>

class ZKNCompanyController;

// What the user-interface delegate of a web view asks of the window that owns the view (a web container or
// a popup window). Main thread.
class ZKWWebUIDelegateParent {
public:
    virtual ~ZKWWebUIDelegateParent() = default;
    virtual void handleJavaScriptAlert(const std::string& message) = 0;
    // The company session whose windows the page opens; none when there is none.
    virtual std::shared_ptr<ZKNCompanyController> companyController() = 0;
};
