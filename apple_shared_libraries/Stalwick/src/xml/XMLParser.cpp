/*
 * Drives libxml2's push parser and turns its SAX2 events into delegate calls. parse() fills the
 * handler table, creates a context that points back to the XMLParser, and feeds the data in
 * chunks; the callbacks find their parser through that context. Errors raised by libxml2 and
 * refused entity declarations meet in Callbacks::fail, which keeps the first and stops the parse.
 * context_ is set only while chunks are fed, and abortParsing, lineNumber and columnNumber depend
 * on it.
 */
#include "xml/XMLParser.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>

#include "base/Error.h"

namespace {

// libxml2 passes null for an absent prefix or URI, and a string_view must not be built from a null
// pointer.
std::string_view view(const xmlChar* s) {
    return s ? std::string_view(reinterpret_cast<const char*>(s)) : std::string_view();
}

// Joins the name as written in the document: prefix "svg" and local name "rect" give "svg:rect".
std::string qualified(const xmlChar* prefix, const xmlChar* localName) {
    if (!prefix) return std::string(view(localName));
    std::string out(view(prefix));
    out += ':';
    out += view(localName);
    return out;
}

}  // namespace

base::Dictionary XMLAttributes::dictionary() const {
    base::Dictionary out;
    out.reserve(entries_.size());
    for (const auto& [name, value] : entries_) out.set(std::string(name), base::Value(value));
    return out;
}

// The pointer must come from libxml2's name dictionary, where equal names share one address for
// the whole parse. That is why the address alone can identify a name and its length be remembered.
std::string_view XMLParser::internedName(const xmlChar* name) {
    if (!name) return {};
    const auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(name)) * 0x9E3779B97F4A7C15u;
    // The multiplication mixes the address into the high bits, and the shift by 58 keeps the top
    // six as an index from 0 to 63.
    NameLength& slot = nameLengths_[key >> (64 - kNameLengthBits)];
    // Two names may fall on one slot. The address is compared, so a clash costs another strlen but
    // cannot give a wrong length.
    if (slot.name != name) slot = {name, std::strlen(reinterpret_cast<const char*>(name))};
    return {reinterpret_cast<const char*>(name), slot.length};
}

struct XMLParser::Callbacks {
    static XMLParser& self(void* ctx) {
        // Works only because parse() makes the context its own userData and stores the parser in
        // _private before the first chunk.
        auto* context = static_cast<xmlParserCtxtPtr>(ctx);
        return *static_cast<XMLParser*>(context->_private);
    }

    static void startDocument(void* ctx) {
        // The default handler makes the document; without one libxml2 would keep entity declarations in a
        // document of its own, past the refusal below.
        xmlSAX2StartDocument(ctx);
        XMLParser& p = self(ctx);
        if (p.delegate_) p.delegate_->parserDidStartDocument(p);
    }

    static void endDocument(void* ctx) {
        XMLParser& p = self(ctx);
        if (p.delegate_) p.delegate_->parserDidEndDocument(p);
    }

    static void startElement(void* ctx, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                             int /*namespaceCount*/, const xmlChar** /*namespaces*/, int attributeCount,
                             int /*defaulted*/, const xmlChar** attributes) {
        XMLParser& p = self(ctx);
        if (!p.delegate_) return;
        // The list is reused for each element to keep its storage, so a delegate must not hold on
        // to it after the callback.
        p.attributes_.clear();
        for (int i = 0; i < attributeCount; ++i) {
            // Each attribute takes five pointers, so the third starts at index 10. The value is
            // not null-terminated; its length is the distance from a[3] to a[4]. The prefix is
            // dropped: xlink:href arrives as "href".
            const xmlChar** a = attributes + 5 * i;  // local name, prefix, URI, value, end of value
            p.attributes_.add(p.internedName(a[0]), std::string_view(reinterpret_cast<const char*>(a[3]),
                                                           static_cast<std::size_t>(a[4] - a[3])));
        }
        const std::string_view name = p.internedName(localName);
        if (prefix) {
            // This string lives only until the delegate returns, unlike the interned names.
            // Without a prefix the qualified name equals the local name, and no string is built.
            const std::string qName = qualified(prefix, localName);
            p.delegate_->parserDidStartElement(p, name, p.internedName(uri), qName, p.attributes_);
        } else {
            p.delegate_->parserDidStartElement(p, name, p.internedName(uri), name, p.attributes_);
        }
    }

    static void endElement(void* ctx, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri) {
        XMLParser& p = self(ctx);
        if (!p.delegate_) return;
        const std::string_view name = p.internedName(localName);
        if (prefix) {
            const std::string qName = qualified(prefix, localName);
            p.delegate_->parserDidEndElement(p, name, p.internedName(uri), qName);
        } else {
            p.delegate_->parserDidEndElement(p, name, p.internedName(uri), name);
        }
    }

    // The text of one element can arrive in several calls, split at references or chunk ends, so a
    // delegate has to join the pieces.
    static void characters(void* ctx, const xmlChar* ch, int length) {
        XMLParser& p = self(ctx);
        if (p.delegate_)
            p.delegate_->parserFoundCharacters(
                p, std::string_view(reinterpret_cast<const char*>(ch), static_cast<std::size_t>(length)));
    }

    static void ignorableWhitespace(void* ctx, const xmlChar* ch, int length) {
        XMLParser& p = self(ctx);
        if (p.delegate_)
            p.delegate_->parserFoundIgnorableWhitespace(
                p, std::string_view(reinterpret_cast<const char*>(ch), static_cast<std::size_t>(length)));
    }

    // An empty handler is needed to drop CDATA: with a null one, libxml2 would send the text to
    // the characters handler instead.
    static void cdataBlock(void*, const xmlChar*, int) {}

    // Keeps the first error, tells the delegate and stops the parse.
    static void fail(void* ctx, int code, std::string message, std::int64_t line, std::int64_t column,
                     bool validation) {
        XMLParser& p = self(ctx);
        // Further errors may still be reported while libxml2 winds down; they must not replace the
        // first or reach the delegate.
        if (p.error_) return;
        while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
        base::Dictionary info{{std::string(base::kLocalizedDescriptionKey), base::Value(std::move(message))},
                              {std::string(kLineKey), base::Value(line)},
                              {std::string(kColumnKey), base::Value(column)}};
        // Stored before the delegate is told, so parserError() already answers inside the
        // callback.
        p.error_ = base::Error(std::string(kErrorDomain), code, std::move(info));
        if (p.delegate_) {
            if (validation)
                p.delegate_->parserValidationErrorOccurred(p, *p.error_);
            else
                p.delegate_->parserParseErrorOccurred(p, *p.error_);
        }
        xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
    }

    static void structuredError(void* ctx, xmlErrorPtr error) {
        // Warnings are ignored, but errors libxml2 could recover from count as failures here and
        // end the parse like fatal ones. int2 carries the column.
        if (!error || error->level < XML_ERR_ERROR) return;
        fail(ctx, error->code, error->message ? error->message : "", error->line, error->int2,
             error->domain == XML_FROM_VALID || error->domain == XML_FROM_DTD);
    }

    // The documents read here declare no entities. Refusing the declaration itself means no entity is
    // ever defined, so none can be expanded (nested or huge expansions) or loaded from outside.
    static void refuseEntity(void* ctx) {
        // No libxml2 error record exists for this case, so the position is asked from the context.
        fail(ctx, XML_ERR_ENTITY_PROCESSING, "Entity declarations are not accepted", xmlSAX2GetLineNumber(ctx),
             xmlSAX2GetColumnNumber(ctx), false);
    }
    static void entityDecl(void* ctx, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
        refuseEntity(ctx);
    }
    static void unparsedEntityDecl(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*, const xmlChar*) {
        refuseEntity(ctx);
    }
};

bool XMLParser::parse() {
    error_.reset();
    aborted_ = false;
    // The next parse's dictionary may reuse an address for another name, and an old entry would
    // then supply the wrong length.
    std::fill(std::begin(nameLengths_), std::end(nameLengths_), NameLength{});  // the last parse's names are gone
    // This failure happens before any callback is set up, so the delegate hears nothing and only
    // parserError() reports it.
    if (data_.size() > static_cast<std::size_t>(INT_MAX)) {
        error_ = base::Error(std::string(kErrorDomain), XML_ERR_NO_MEMORY,
                             {{std::string(base::kLocalizedDescriptionKey), base::Value("Document too large")}});
        return false;
    }
    xmlSAXHandler handler{};
    // Fills the table with libxml2's default handlers and marks it as SAX2, which startElementNs
    // and serror need. Unwanted defaults must therefore be replaced or nulled below; those left
    // alone work on the document made in startDocument.
    xmlSAXVersion(&handler, 2);
    handler.startDocument = &Callbacks::startDocument;
    handler.endDocument = &Callbacks::endDocument;
    handler.startElementNs = &Callbacks::startElement;
    handler.endElementNs = &Callbacks::endElement;
    handler.startElement = nullptr;
    handler.endElement = nullptr;
    handler.characters = &Callbacks::characters;
    handler.ignorableWhitespace = &Callbacks::ignorableWhitespace;
    handler.cdataBlock = &Callbacks::cdataBlock;
    handler.comment = nullptr;
    handler.processingInstruction = nullptr;
    handler.reference = nullptr;
    handler.entityDecl = &Callbacks::entityDecl;
    handler.unparsedEntityDecl = &Callbacks::unparsedEntityDecl;
    handler.resolveEntity = nullptr;
    handler.externalSubset = nullptr;  // never load an external DTD
    handler.warning = nullptr;
    handler.error = nullptr;
    handler.fatalError = nullptr;
    handler.serror = &Callbacks::structuredError;

    // The deleter frees the context on each return path, but not the document hanging from it.
    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> context(
        xmlCreatePushParserCtxt(&handler, nullptr, nullptr, 0, nullptr), &xmlFreeParserCtxt);
    if (!context) {
        error_ = base::Error(std::string(kErrorDomain), XML_ERR_NO_MEMORY);
        return false;
    }
    // The callbacks receive the context; the parser is found through it.
    context->_private = this;
    context->userData = context.get();
    // No network, no DTD loading or validation. References are replaced by their text, so attribute values
    // arrive with "&amp;" and "&#38;" resolved; only the predefined and character references exist.
    if (xmlCtxtUseOptions(context.get(), XML_PARSE_NONET | XML_PARSE_NOENT) != 0) {
        error_ = base::Error(std::string(kErrorDomain), XML_ERR_INTERNAL_ERROR);
        return false;
    }
    context_ = context.get();
    // Fed in chunks: the push parser refuses a single chunk past its lookup limit (10 MB).
    constexpr std::size_t kChunk = 1 << 20;
    int rc = 0;
    std::size_t offset = 0;
    // The body runs at least once, so empty data still gets a final chunk of length 0 and libxml2
    // can report the empty document. With 2,500,000 bytes the chunks are 1,048,576, 1,048,576 and
    // 402,848, the third marked as last.
    do {
        const std::size_t n = std::min(kChunk, data_.size() - offset);
        const bool last = offset + n == data_.size();
        rc = xmlParseChunk(context.get(), data_.data() + offset, static_cast<int>(n), last ? 1 : 0);
        offset += n;
        if (last) break;
    } while (rc == 0 && !error_ && !aborted_ && !context->disableSAX);
    // From here on line and column come from the stored error, not from the context, which is
    // freed on return.
    context_ = nullptr;
    const bool wellFormed = context->wellFormed != 0;
    // xmlFreeParserCtxt does not free myDoc, so without this each parse would leak the document.
    if (context->myDoc) {
        xmlFreeDoc(context->myDoc);
        context->myDoc = nullptr;
    }
    // Covers a failure that came without an error report. An abort is left out, so a false result
    // with no parserError() means the delegate stopped the parse.
    if (!error_ && (rc != 0 || !wellFormed) && !aborted_)
        error_ = base::Error(std::string(kErrorDomain), rc != 0 ? rc : XML_ERR_INTERNAL_ERROR);
    return !error_ && !aborted_ && rc == 0 && wellFormed;
}

// Has an effect only during parse(), which clears the flag when it starts.
void XMLParser::abortParsing() {
    aborted_ = true;
    if (context_) xmlStopParser(static_cast<xmlParserCtxtPtr>(context_));
}

std::int64_t XMLParser::lineNumber() const {
    // After a parse this gives the line of the error, or 0 when there was none.
    if (context_) return xmlSAX2GetLineNumber(context_);
    return error_ ? error_->userInfo().get(kLineKey).integerValue() : 0;
}

std::int64_t XMLParser::columnNumber() const {
    if (context_) return xmlSAX2GetColumnNumber(context_);
    return error_ ? error_->userInfo().get(kColumnKey).integerValue() : 0;
}
