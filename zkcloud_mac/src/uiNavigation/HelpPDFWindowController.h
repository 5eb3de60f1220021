#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/WindowController.h"
#include "ui/WindowDelegate.h"

namespace sys {
class PDFView;
}

// A small window showing one help document, a PDF resource of the application in the current locale's
// localisation or else the base one. Its own window's delegate. Main thread only.
class HelpPDFWindowController : public ui::WindowController, public ui::WindowDelegate {
public:
    static constexpr std::string_view kNibName = "HelpPDFWindowController";

    static std::shared_ptr<HelpPDFWindowController> make(std::string windowNibName = std::string(kNibName));
    explicit HelpPDFWindowController(std::string windowNibName);
    ~HelpPDFWindowController() override;
    std::string className() const { return "HelpPDFWindowController"; }

    const std::string& nameOfPDF() const { return nameOfPDF_; }
    // The document of that resource name, titled with the name.
    void setNameOfPDF(const std::string& name) { setNameOfPDF(name, name); }
    // Shows the document in the window (loaded on first use), titled and key; no document when the
    // resource is missing.
    void setNameOfPDF(const std::string& name, const std::string& title);

    // The resource "<name>.pdf" of the localisation, else of "Base"; none when neither holds it.
    static std::optional<std::string> pathOfPDF(const std::string& name, const std::string& localization);
    // The current locale's identifier with "-" for "_" ("en_US" gives "en-US").
    static std::string currentLocalization();
    // The content view's first subview.
    std::shared_ptr<sys::PDFView> pdfView();

protected:
    // Builds what the interface file holds: a titled window whose content view's first subview is a PDF view.
    void loadWindow() override;
    void windowDidLoad() override;

private:
    std::string nameOfPDF_;
};
