#include "zkw/ZKNHTMLMessageFinder.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>

#include <climits>
#include <mutex>

#include "base/Strings.h"
#include "xml/XMLParser.h"

namespace {
// The parser's user data is always the finder that made the parser.
ZKNHTMLMessageFinder* finderOf(void* context) { return static_cast<ZKNHTMLMessageFinder*>(context); }

std::string_view text(const xmlChar* chars) { return chars ? reinterpret_cast<const char*>(chars) : std::string_view(); }

void onStartElement(void* context, const xmlChar* name, const xmlChar**) { if (auto* f = finderOf(context)) f->startElement(text(name)); }
void onEndElement(void* context, const xmlChar* name) { if (auto* f = finderOf(context)) f->endElement(text(name)); }
void onCharacters(void* context, const xmlChar* chars, int length) {
    if (length <= 0) return;
    if (auto* f = finderOf(context)) f->characters(std::string_view(reinterpret_cast<const char*>(chars), static_cast<std::size_t>(length)));
}
}  // namespace

void ZKNHTMLMessageFinder::findMessageWithBlock(const Result& result) {
    // The library's first initialisation is not safe from several threads at once.
    static std::once_flag initialized;
    std::call_once(initialized, [] { xmlInitParser(); });
    insideH1_ = false;
    insideP_ = false;

    htmlSAXHandler handler{};
    handler.startElement = onStartElement;
    handler.endElement = onEndElement;
    handler.characters = onCharacters;
    handler.initialized = XML_SAX2_MAGIC;

    if (data_.length() >= static_cast<std::size_t>(INT_MAX) + 1) {
        recordError(1);
        return;
    }
    htmlParserCtxtPtr context = htmlCreatePushParserCtxt(&handler, this, nullptr, 0, nullptr, XML_CHAR_ENCODING_NONE);
    if (!context) {
        recordError(1);
        return;
    }
    if (htmlCtxtUseOptions(context, HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING) != 0) {
        (void)htmlCtxtUseOptions(context, HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);  // the smaller set is always known
    }
    const int status = htmlParseChunk(context, reinterpret_cast<const char*>(data_.bytes()), static_cast<int>(data_.length()), 1);
    if (status != 0 && !error()) recordError(status);
    htmlFreeParserCtxt(context);

    if (result) result(status == 0, message(), error());
}

std::optional<std::string> ZKNHTMLMessageFinder::message() const {
    std::lock_guard lock(mutex_);
    return message_;
}

std::optional<base::Error> ZKNHTMLMessageFinder::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void ZKNHTMLMessageFinder::recordError(std::int64_t code) {
    std::lock_guard lock(mutex_);
    error_ = base::Error(std::string(XMLParser::kErrorDomain), code);
}

void ZKNHTMLMessageFinder::startElement(std::string_view name) {
    if (name == "h1") insideH1_ = true;
    else if (name == "p") insideP_ = true;
}

void ZKNHTMLMessageFinder::endElement(std::string_view name) {
    if (name == "h1" && insideH1_) insideH1_ = false;
    else if (name == "p" && insideP_) insideP_ = false;
}

void ZKNHTMLMessageFinder::characters(std::string_view chunk) {
    if (!insideH1_ && !insideP_) return;
    const std::string piece(base::trimWhiteSpaceAndNewlines(chunk));
    std::lock_guard lock(mutex_);
    if (message_) message_->append("\n").append(piece);
    else message_ = piece;
}
