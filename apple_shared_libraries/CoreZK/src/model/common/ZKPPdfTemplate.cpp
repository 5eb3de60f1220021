/*
 * Reads the file only to learn whether it can be read, then throws the content away. A non-file
 * address and a failed read both end as text in one optional string, so a single place logs and
 * returns null, and a template is built only after that check.
 */
#include "model/common/ZKPPdfTemplate.h"

#include "base/Files.h"
#include "base/Format.h"
#include "utilities/ZKPLogger.h"

std::shared_ptr<ZKPPdfTemplate> ZKPPdfTemplate::initWithContentsOfURL(const net::URL& fileURL) {
    // Only a file address names a file; any other address reads as nothing.
    std::optional<std::string> failure;
    if (!fileURL.isFileURL()) {
        failure = "not a file address";
    } else if (const auto content = base::Files::readFile(fileURL.path()); !content) {
        const base::Error& error = content.error();
        failure = error.localizedFailureReason().value_or(error.localizedDescription());
    }
    if (failure) {
        ZKP_LOG_ERROR(base::format("Error reading json template file %@: %@", fileURL.redactedString(), *failure));
        return nullptr;
    }
    auto out = std::make_shared<ZKPPdfTemplate>();
    std::string name = fileURL.lastPathComponent();
    const std::string extension = fileURL.pathExtension();
    // The extra 1 removes the dot: "invoice.html" has 12 characters and an extension of 4, so 7
    // remain.
    if (!extension.empty() && name.size() > extension.size()) name.resize(name.size() - extension.size() - 1);
    out->fileName_ = std::move(name);
    out->fileURL_ = fileURL;
    return out;
}
