#pragma once

#include <memory>
#include <string>

#include "ui/View.h"

namespace sys {

// A view showing a PDF document by path: the page shown, the scale, printing as a recorded request.
class PDFView : public ui::View {
public:
    using ui::View::View;
    static std::shared_ptr<PDFView> make(ui::Rect frame = {});

    const std::string& documentPath() const { return path_; }
    void setDocumentPath(std::string path) {
        path_ = std::move(path);
        page_ = 0;
    }
    std::size_t currentPage() const { return page_; }
    void goToPage(std::size_t page) { page_ = page; }
    double scaleFactor() const { return scale_; }
    void setScaleFactor(double scale) { scale_ = scale > 0 ? scale : 1; }
    bool autoScales() const { return autoScales_; }
    void setAutoScales(bool autoScales) { autoScales_ = autoScales; }
    // Records a print request for the document, its pages turned automatically and scaled to the paper or not.
    void print(const std::string& jobName = {}, bool autoRotate = false, bool scalePages = true);
    std::string describe() const override;

private:
    std::string path_;
    std::size_t page_ = 0;
    double scale_ = 1;
    bool autoScales_ = false;
};

}  // namespace sys
