#include "xml/HTMLParser.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>

#include <climits>
#include <memory>
#include <mutex>
#include <string>

#include "xml/XMLParser.h"

struct HTMLParser::Callbacks {
    static HTMLParserDelegate* delegate(void* context) { return static_cast<HTMLParser*>(context)->delegate_; }
    static std::string_view text(const xmlChar* chars) {
        return chars ? std::string_view(reinterpret_cast<const char*>(chars)) : std::string_view();
    }
    static void startElement(void* context, const xmlChar* name, const xmlChar**) {
        if (auto* d = delegate(context)) d->htmlStartElement(text(name));
    }
    static void endElement(void* context, const xmlChar* name) {
        if (auto* d = delegate(context)) d->htmlEndElement(text(name));
    }
    static void characters(void* context, const xmlChar* chars, int length) {
        if (length <= 0) return;
        if (auto* d = delegate(context))
            d->htmlCharacters(std::string_view(reinterpret_cast<const char*>(chars), static_cast<std::size_t>(length)));
    }
};

bool HTMLParser::parse() {
    error_.reset();
    didRead_ = false;
    const auto fail = [this](int code) {
        error_ = base::Error(std::string(XMLParser::kErrorDomain), code);
        return false;
    };
    // The library's first initialisation is not safe from several threads at once.
    static std::once_flag initialized;
    std::call_once(initialized, [] { xmlInitParser(); });
    if (data_.size() >= static_cast<std::size_t>(INT_MAX) + 1) return fail(1);

    htmlSAXHandler handler{};
    handler.startElement = &Callbacks::startElement;
    handler.endElement = &Callbacks::endElement;
    handler.characters = &Callbacks::characters;
    handler.initialized = XML_SAX2_MAGIC;
    std::unique_ptr<htmlParserCtxt, void (*)(htmlParserCtxtPtr)> context(
        htmlCreatePushParserCtxt(&handler, this, nullptr, 0, nullptr, XML_CHAR_ENCODING_NONE), &htmlFreeParserCtxt);
    if (!context) return fail(1);
    if (htmlCtxtUseOptions(context.get(), HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                                              HTML_PARSE_NONET) != 0) {
        (void)htmlCtxtUseOptions(context.get(), HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);  // always known
    }
    didRead_ = true;
    const int status = htmlParseChunk(context.get(), data_.data(), static_cast<int>(data_.size()), 1);
    if (status != 0) return fail(status);
    return true;
}
