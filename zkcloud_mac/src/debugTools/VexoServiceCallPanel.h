#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zkw/services/VexoServiceDelegate.h"

class VexoService;
class VexoServiceResponse;
namespace ui {
class PopUpButton;
class TextField;
class TextView;
}  // namespace ui

// The request-and-answer pane of the services-platform developer windows: a pop-up of services, a call
// button, a label saying what the text view shows, and the text view with the raw JSON answer or the
// error. A window that carries it makes the outlets and the services, and is the services' delegate.
// Main thread.
class VexoServiceCallPanel : public VexoServiceDelegate {
public:
    static constexpr std::string_view kWaitingText = "Waiting for you to do something.";
    static constexpr std::string_view kRetrievingText = "Retrieving data from the server...";
    static constexpr std::string_view kMockResponseText = "Mock JSON data:";
    static constexpr std::string_view kServerResponseText = "JSON response from server:";
    static constexpr std::string_view kErrorText = "Error! Message:";

    ~VexoServiceCallPanel() override = default;

    void setupResponseTextView();
    void clearResponseTextView();
    void setResponseTextViewText(const std::string& text);
    // The call button: calls the selected service without its cache.
    void tryServiceAction();
    // The pop-up's items, one per service: "%@ (%@)" with the class name and the request URL.
    void initRequestPopUp();

    void serviceRetrievedResponse(const std::shared_ptr<VexoService>& service,
                                  const std::shared_ptr<VexoServiceResponse>& response) override;
    void serviceFailedWithError(const std::shared_ptr<VexoService>& service, const base::Error& error) override;

    const std::shared_ptr<VexoServiceResponse>& response() const { return response_; }
    const std::vector<std::shared_ptr<VexoService>>& services() const { return services_; }
    const std::shared_ptr<ui::PopUpButton>& requestURLPopUpButton() const { return requestURLPopUpButton_; }
    const std::shared_ptr<ui::TextView>& responseTextView() const { return responseTextView_; }
    const std::shared_ptr<ui::TextField>& responseLabel() const { return responseLabel_; }
    const std::shared_ptr<ui::TextField>& requestURLLabel() const { return requestURLLabel_; }

protected:
    // The delegate handed to the services: the window controller that carries the panel.
    virtual std::shared_ptr<VexoServiceDelegate> serviceDelegate() = 0;

    std::shared_ptr<VexoServiceResponse> response_;
    std::vector<std::shared_ptr<VexoService>> services_;
    std::shared_ptr<ui::PopUpButton> requestURLPopUpButton_;
    std::shared_ptr<ui::TextView> responseTextView_;
    std::shared_ptr<ui::TextField> requestURLLabel_;
    std::shared_ptr<ui::TextField> responseLabel_;
};
