#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/Data.h"
#include "zkw/ZKWAccessoryWindowController.h"

namespace sys {
class PDFView;
}

// A window showing and printing a PDF document the web container fetched; registered with the company
// under the document's identifier and reused for it. While any PDF window shows or prints, further show
// and print requests of every PDF window are dropped (one busy flag for all, cleared when a PDF window is
// made). The document is shown from a file of its own in the temporary folder, removed when the window
// closes. Main thread.
class ZKNPDFWindowController : public ZKWAccessoryWindowController {
public:
    static constexpr std::string_view kInterfaceName = "ZKNPDFWindow";

    static std::shared_ptr<ZKNPDFWindowController> make();
    ZKNPDFWindowController();
    ~ZKNPDFWindowController() override;
    std::string className() const override { return "ZKNPDFWindowController"; }

    static bool isBusy();

    const std::shared_ptr<sys::PDFView>& pdfView() const { return pdfView_; }
    const base::Data& pdfDocument() const { return pdfDocument_; }
    void setPDFDocument(const base::Data& document) override { pdfDocument_ = document; }

    // Puts the document into the view and brings the window to the front; nothing without a document.
    void showDocument() override;
    // As showDocument, then prints the document (pages turned automatically, not scaled).
    void printDocument() override;
    void printForFormAction() override { printDocument(); }
    void terminate() override;

protected:
    void loadWindow() override;

private:
    // Shows the document; false when there is none.
    bool presentDocument();
    void removeDocumentFile();

    std::shared_ptr<sys::PDFView> pdfView_;
    base::Data pdfDocument_;
    std::string documentFile_;
};
