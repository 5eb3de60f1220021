#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/ObserverToken.h"
#include "debugTools/VexoServiceCallPanel.h"
#include "ui/WindowController.h"

class ZKPUserCompanyContext;
namespace ui {
class Button;
class TextField;
}  // namespace ui

// The services-platform explorer: calls any of the companion's services on demand and shows the raw JSON
// answer, or the error, as text, under a line naming the signed-in company. The line and the pop-up are
// rebuilt whenever the window becomes key and on sign-in, sign-out and company switch. Main thread.
class VexoServiceExplorerWindowController : public ui::WindowController, public VexoServiceCallPanel {
public:
    static constexpr std::string_view kWindowNibName = "VexoServiceExplorerWindow";

    static std::shared_ptr<VexoServiceExplorerWindowController> make();
    VexoServiceExplorerWindowController();
    ~VexoServiceExplorerWindowController() override;

    void initControls();
    void initResponseFields();
    void initCompanyName();
    // The company line: "<name> (<last component of the service base URI>, <id>)", "" without a
    // signed-in company.
    static std::string companyLine(const std::shared_ptr<ZKPUserCompanyContext>& context);

    void loginSuccessful(const std::shared_ptr<ZKPUserCompanyContext>& context);
    void logoutSuccessful();

    const std::shared_ptr<ZKPUserCompanyContext>& userCompanyContext() const { return userCompanyContext_; }
    const std::shared_ptr<ui::TextField>& companyNameField() const { return companyNameField_; }
    const std::shared_ptr<ui::Button>& callButton() const { return callButton_; }

protected:
    void loadWindow() override;
    void windowDidLoad() override;
    std::shared_ptr<VexoServiceDelegate> serviceDelegate() override;

private:
    std::shared_ptr<VexoServiceExplorerWindowController> self();

    std::shared_ptr<ZKPUserCompanyContext> userCompanyContext_;
    std::shared_ptr<ui::TextField> companyNameField_;
    std::shared_ptr<ui::Button> callButton_;
    std::vector<base::ObserverToken> observers_;
};
