/*
 * Reads the header one code point at a time through a state machine. Characters collect in a
 * single buffer, which becomes the scheme, an attribute name or a value when the state changes.
 * The finished scheme creates the challenge, and the attributes that follow are stored in it. No
 * state leads back to the scheme start, so a successful parse gives one challenge. A refused
 * character ends the parse with an error, and exceptions are turned into the same kind of error.
 */
#include "WwwAuthenticateHeaderParser.h"

#include <array>
#include <exception>
#include <string>

#include "base/CharacterSet.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "BearerChallenge.h"
#include "TAException.h"

namespace {

constexpr std::int64_t kParseError = 1;
constexpr std::int64_t kEmptyHeaderError = 42;

// An "End" state lasts while its text is being collected, up to the character that closes it. The
// values are also indexes into kStateNames.
enum State : std::int64_t {
    SchemeStart = 0,
    SchemeEnd = 1,
    AttributeNameStart = 2,
    AttributeNameEnd = 3,
    AttributeValueStart = 4,
    AttributeQuotedValueEnd = 5,
    AttributeUnquotedValueEnd = 6,
};

// Same order and count as State; the text follows "Expecting" in the error message.
constexpr std::array<std::string_view, 7> kStateNames = {
    "scheme start",          "scheme end",           "attribute name start",         "attribute name end",
    "attribute value start", "attribute quoted value end", "attribute unquoted value end",
};

constexpr std::u32string_view kAttributeNameSymbols = U"!#$%&'*+-.^_`|~";

bool isBlank(char32_t c) { return base::isWhiteSpaceOrNewline(c); }

std::string utf8(char32_t c) {
    std::string out;
    base::appendUtf8(out, c);
    return out;
}

class Parser {
public:
    explicit Parser(std::string_view header) : header_(header), data_(std::make_shared<WwwAuthenticateHeaderData>()) {}

    std::expected<std::shared_ptr<WwwAuthenticateHeaderData>, TavrikAuthorizationError> run() {
        std::size_t position = 0;  // UTF-16 units before the character
        for (std::size_t i = 0; i < header_.size();) {
            const base::CodePoint d = base::decodeUtf8(header_, i);
            // A refused character leaves state_ unchanged, so the error names the state that
            // refused it.
            if (!step(d.value))
                return std::unexpected(
                    WwwAuthenticateHeaderParser::generateParsingError(state_, d.value, position, header_));
            // The reported position counts UTF-16 units while i counts bytes. A character above
            // U+FFFF is a surrogate pair and counts as 2, so a character right after a leading
            // emoji has position 2 here and is reported as 3.
            position += d.value > 0xFFFF ? 2 : 1;
            i += d.size;
        }
        // The end of the text closes a scheme or an unquoted value that no delimiter has closed:
        // "Bearer" alone gives a challenge without attributes, and "Bearer a=b" still stores b.
        if (state_ == SchemeEnd) completeScheme();
        if (state_ == AttributeUnquotedValueEnd) storeValue();
        return data_;
    }

private:
    bool step(char32_t c) {
        switch (state_) {
            case SchemeStart:
                if (!WwwAuthenticateHeaderParser::isValidSchemeCharacter(c)) return false;
                base::appendUtf8(buffer_, c);
                state_ = SchemeEnd;
                return true;
            case SchemeEnd:
                if (isBlank(c)) {
                    completeScheme();
                    state_ = AttributeNameStart;
                    return true;
                }
                if (!WwwAuthenticateHeaderParser::isValidSchemeCharacter(c)) return false;
                base::appendUtf8(buffer_, c);
                return true;
            case AttributeNameStart:
                // Any run of blanks and commas is skipped, so "a=1, b=2" and "a=1,,b=2" give the
                // same attributes.
                if (isBlank(c) || c == U',') return true;
                if (!WwwAuthenticateHeaderParser::isValidAttributeNameCharacter(c)) return false;
                base::appendUtf8(buffer_, c);
                state_ = AttributeNameEnd;
                return true;
            case AttributeNameEnd:
                // The equals sign has to follow the name directly; in "realm =x" the blank is
                // refused.
                if (c == U'=') {
                    name_ = std::move(buffer_);
                    // A moved-from string has unspecified content, so it is cleared before the
                    // value collects in it.
                    buffer_.clear();
                    state_ = AttributeValueStart;
                    return true;
                }
                if (!WwwAuthenticateHeaderParser::isValidAttributeNameCharacter(c)) return false;
                base::appendUtf8(buffer_, c);
                return true;
            case AttributeValueStart:
                // The quote selects the quoted form and is not part of the value.
                if (c == U'"') {
                    state_ = AttributeQuotedValueEnd;
                    return true;
                }
                base::appendUtf8(buffer_, c);
                if (!isBlank(c)) state_ = AttributeUnquotedValueEnd;
                return true;
            case AttributeQuotedValueEnd:
                // Blanks and commas belong to a quoted value, so scope="read write" is stored as
                // one value. A backslash is ordinary text, and the next quote ends the value.
                if (c == U'"') {
                    storeValue();
                    state_ = AttributeNameStart;
                    return true;
                }
                base::appendUtf8(buffer_, c);
                return true;
            case AttributeUnquotedValueEnd:
                if (isBlank(c) || c == U',') {
                    storeValue();
                    state_ = AttributeNameStart;
                    return true;
                }
                base::appendUtf8(buffer_, c);
                return true;
        }
        return false;
    }

    // The scheme is compared without regard to case but kept as written, so "bearer" also gets a
    // BearerChallenge. The result and current_ share the object, which is why attributes stored
    // later show up in the result.
    void completeScheme() {
        std::shared_ptr<WwwAuthenticateChallenge> challenge;
        if (base::equalsCaseInsensitive(buffer_, BearerChallenge::schemeName()))
            challenge = std::make_shared<BearerChallenge>(buffer_);
        else
            challenge = std::make_shared<WwwAuthenticateChallenge>(buffer_);
        data_->challenges().push_back(challenge);
        current_ = std::move(challenge);
        buffer_.clear();
    }

    // Files the buffer under the name saved at the equals sign. An empty quoted value is stored as
    // an empty string, not left out.
    void storeValue() {
        if (current_) current_->attributeNameValuePairs().set(name_, base::Value(buffer_));
        buffer_.clear();
    }

    // A view, so the header text has to outlive the parser; parse creates and runs it in one
    // expression.
    std::string_view header_;
    std::shared_ptr<WwwAuthenticateHeaderData> data_;
    std::int64_t state_ = SchemeStart;
    std::string buffer_;
    std::string name_;
    std::shared_ptr<WwwAuthenticateChallenge> current_;
};

}  // namespace

std::expected<std::shared_ptr<WwwAuthenticateHeaderData>, TavrikAuthorizationError> WwwAuthenticateHeaderParser::parse(
    std::optional<std::string_view> header) {
    if (!header || header->empty())
        return std::unexpected(TavrikAuthorizationError(std::string(AuthorizationServerErrorDomain), kEmptyHeaderError));
    try {
        // Exceptions derived from std::exception come back as a parse error, so the caller handles
        // them like a grammar error. A TAException supplies its own name for the message, the
        // others get the generic one.
        return Parser(*header).run();
    } catch (const std::exception& e) {
        const auto* named = dynamic_cast<const TAException*>(&e);
        const std::string name = named ? named->name() : std::string(kGenericException);
        return std::unexpected(TavrikAuthorizationError(
            std::string(AuthorizationServerErrorDomain), kParseError,
            base::format("Exception name: '%@', reason: '%@' when parsing WWWW-Authenticate header: '%@'", name,
                         std::string_view(e.what()), *header),
            {}));
    }
}

bool WwwAuthenticateHeaderParser::isHeaderLikelyToBeBearerTokenWwwAuthenticateFormatted(
    std::optional<std::string_view> header) {
    // A plain text search that matches anywhere in the header; a true answer does not mean that
    // parse will succeed.
    return header && base::findCaseInsensitive(*header, "Bearer realm=\"").has_value();
}

bool WwwAuthenticateHeaderParser::isValidSchemeCharacter(char32_t c) { return !isBlank(c) && c != U'"'; }

bool WwwAuthenticateHeaderParser::isValidAttributeNameCharacter(char32_t c) {
    if (kAttributeNameSymbols.find(c) != std::u32string_view::npos) return true;
    // Built at the first call; initialisation of a local static is thread-safe, which calls from
    // any thread depend on.
    static const base::CharacterSet alphanumerics = base::CharacterSet::alphanumericCharacterSet();
    return alphanumerics.characterIsMember(c);
}

TavrikAuthorizationError WwwAuthenticateHeaderParser::generateParsingError(std::int64_t state, char32_t foundCharacter,
                                                                           std::size_t characterIndex,
                                                                           std::string_view header) {
    // The state arrives as a plain integer, so it is checked against the table before it is used
    // as an index.
    const std::string_view name =
        state >= 0 && state < static_cast<std::int64_t>(kStateNames.size()) ? kStateNames[state] : "unknown state";
    const std::string character = utf8(foundCharacter);
    // For "Bearer a b=1" the blank after "a" has index 8, so the message says "attribute name end"
    // and position 9.
    return TavrikAuthorizationError(
        std::string(AuthorizationServerErrorDomain), kParseError,
        base::format("Unexpected WWW-Authenticate header format. Expecting %@ but found character: '%@' at position "
                     "%ld. Header text: '%@'",
                     name, character, static_cast<std::int64_t>(characterIndex + 1), header),
        {});
}
