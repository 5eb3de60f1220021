#include "model/attachables/ZKPAttachable.h"

#include "base/ClassBuilder.h"
#include "base/Strings.h"
#include "config/ZKPAppConfig.h"

const base::Class& ZKPAttachable::runtimeClass = base::ClassBuilder<ZKPAttachable>("ZKPAttachable").protocol("Copying");

bool ZKPAttachable::isImageAttachable() const {
    if (category_ && !category_->empty()) return *category_ == "Image" || *category_ == "Receipt";
    return contentType_ && (*contentType_ == "image/jpeg" || *contentType_ == "image/png");
}

bool ZKPAttachable::isSignedPDF() const {
    const auto name = fileName();
    if (!name || name->empty()) return false;
    const std::string prefix = ZKPAppConfig::sharedInstance()
                                   ->localizedStringForKey(std::string("SIGNED.TRANSACTION.PDF.ATTACHMENT.FILENAME.PREFIX"),
                                                           std::string("Signed Transaction"), std::nullopt)
                                   .value_or("Signed Transaction");
    return base::hasPrefixCaseInsensitive(*name, prefix) && contentType_ == std::string("application/pdf");
}
