/*
 * Fills the placeholders of an e-mail text by rewriting the whole text once for each entry of the
 * data, so that each pass works on the result of the one before.
 */
#include "features/ZKPEmailTemplate.h"

#include "base/Error.h"
#include "base/Format.h"
#include "base/Strings.h"

std::optional<std::string> ZKPEmailTemplate::applyData(const base::Dictionary& data) const {
    if (!localizedTemplateString_) throw base::InternalInconsistency("templateContent must not be nil.");
    if (localizedTemplateString_->empty()) throw base::InternalInconsistency("templateContent must not be empty string.");

    std::string text = *localizedTemplateString_;
    for (const auto& [name, value] : data) {
        const std::string placeholder = base::format("%@%@%@", "{{", name, "}}");
        const std::string replacement = value.isString() ? *value.asString() : value.description();
        // One pass over the current text; what a replacement brings in is not searched again in this pass.
        std::string filled;
        std::size_t position = 0;
        // The match location counts from position, not from the start of the text. With "Hi
        // {{name}}, {{NAME}}" the first match is at 3 with length 8, giving position 11; the
        // second is at 2, giving 11 + 2 + 8 = 21.
        while (auto match = base::findCaseInsensitive(std::string_view(text).substr(position), placeholder)) {
            filled.append(text, position, match->location);
            filled += replacement;
            position += match->location + match->length;
        }
        // Copies what follows the last match, or the whole text when nothing matched.
        filled.append(text, position, std::string::npos);
        text = std::move(filled);
    }
    return text;
}
