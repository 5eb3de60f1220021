/*
 * Runs the page through the HTML parser and gathers the text found inside headings and paragraphs.
 * The parser reports to a small delegate, which forwards each event to the finder; two flags say
 * whether text counts at the moment, and a lock guards the message and the error.
 */
#include "zkw/ZKNHTMLMessageFinder.h"

#include <mutex>

#include "base/Strings.h"
#include "xml/HTMLParser.h"
#include "xml/XMLParser.h"

namespace {

// Hands the parser's events to the finder.
class Events : public HTMLParserDelegate {
public:
    explicit Events(ZKNHTMLMessageFinder& finder) : finder_(finder) {}
    void htmlStartElement(std::string_view name) override { finder_.startElement(name); }
    void htmlEndElement(std::string_view name) override { finder_.endElement(name); }
    void htmlCharacters(std::string_view text) override { finder_.characters(text); }

private:
    ZKNHTMLMessageFinder& finder_;
};

}  // namespace

void ZKNHTMLMessageFinder::findMessageWithBlock(const Result& result) {
    // Only the flags start afresh; message_ and error_ carry over from an earlier call.
    insideH1_ = false;
    insideP_ = false;
    HTMLParser parser(std::string_view(reinterpret_cast<const char*>(data_.bytes()), data_.length()));
    Events events(*this);
    parser.setDelegate(&events);
    const bool parsed = parser.parse();
    const auto& failure = parser.parserError();
    // An error recorded earlier is kept, so the result reports the first one.
    if (failure && !error()) recordError(failure->code());
    if (!parser.didRead()) return;  // a page the parser could not take at all goes unanswered
    // Both getters return copies taken under the lock, so the callback runs without it and may
    // call them again.
    if (result) result(parsed, message(), error());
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
    // Pieces "Sorry" and "Try later" give "Sorry\nTry later"; a chunk of white space alone still
    // adds an empty line.
    if (message_) message_->append("\n").append(piece);
    else message_ = piece;
}
