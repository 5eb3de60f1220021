/*
 * Prints a PDF view's document by handing its path and options to a PrintOperation, and describes
 * the view in text.
 */
#include "sys/PDFView.h"

#include "sys/PrintOperation.h"

namespace sys {

std::shared_ptr<PDFView> PDFView::make(ui::Rect frame) { return std::make_shared<PDFView>(frame); }

void PDFView::print(const std::string& jobName, bool autoRotate, bool scalePages) {
    auto operation = PrintOperation::printOperationWithDocument(path_, jobName);
    operation->setAutoRotates(autoRotate);
    operation->setScalesPages(scalePages);
    (void)operation->runOperation();  // recorded, always taken
}

// Pages count from zero inside, so page_ 0 is described as "page 1".
std::string PDFView::describe() const { return "PDF \"" + path_ + "\" page " + std::to_string(page_ + 1); }

}  // namespace sys
