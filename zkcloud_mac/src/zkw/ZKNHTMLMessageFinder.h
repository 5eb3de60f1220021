#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/Data.h"
#include "base/Error.h"
#include "base/Object.h"
#include "base/SequenceChecker.h"

// Pulls the readable message out of a server's HTML error page: the text of its "h1" and "p" elements,
// one trimmed piece a line. The parse is the framework's HTML parser (recovery mode). Each finder keeps
// its own parse state, so finders may parse at the same time; one finder parses on one thread at a time.
class ZKNHTMLMessageFinder : public base::Object {
public:
    using Result = std::function<void(bool success, std::optional<std::string> message, std::optional<base::Error> error)>;

    explicit ZKNHTMLMessageFinder(base::Data data) : data_(std::move(data)) {}
    std::string className() const override { return "ZKNHTMLMessageFinder"; }

    // Parses the page and hands over success, the message collected so far (none when empty) and the
    // error. When no parser can be made, or the page is 2^31 bytes or more, only the error is recorded
    // (code 1) and the result is not called.
    void findMessageWithBlock(const Result& result);

    std::optional<std::string> message() const;
    std::optional<base::Error> error() const;

    // The parser's callbacks (user data: the finder).
    void startElement(std::string_view name);
    void endElement(std::string_view name);
    void characters(std::string_view chunk);

private:
    void recordError(std::int64_t code);

    const base::Data data_;
    bool insideH1_ = false;
    bool insideP_ = false;
    mutable base::Mutex mutex_;
    std::optional<std::string> message_;
    std::optional<base::Error> error_;
};
