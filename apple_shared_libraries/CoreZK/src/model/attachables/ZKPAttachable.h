#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Class.h"
#include "base/Copying.h"
#include "base/Object.h"
#include "model/protocol/ZKPAttachableInterface.h"

// The attachable entity (a file or photo stored with the service) as the contacts hold it. The service
// side of attachables builds on this class; a copy is a new attachable of the same class and content.
class ZKPAttachable : public base::Object, public base::Copying, public ZKPAttachableInterface {
public:
    std::shared_ptr<base::Object> copy() const override = 0;

    // The attachment's category ("Image", "Receipt", "Document", ...) and the file's content type.
    const std::optional<std::string>& category() const { return category_; }
    void setCategory(std::optional<std::string> v) { category_ = std::move(v); }
    const std::optional<std::string>& contentType() const { return contentType_; }
    void setContentType(std::optional<std::string> v) { contentType_ = std::move(v); }
    // With a category: "Image" or "Receipt"; without one: a JPEG or PNG content type.
    bool isImageAttachable() const;
    // A PDF whose file name begins (ignoring case) with the localized "Signed Transaction" prefix.
    bool isSignedPDF() const;

    static const base::Class& runtimeClass;

private:
    std::optional<std::string> category_;
    std::optional<std::string> contentType_;
};
