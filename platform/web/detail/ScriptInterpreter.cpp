/*
 * Runs a script without building a tree: the text becomes tokens, the tokens are cut into
 * statements, and a recursive-descent parser evaluates each statement while reading it. Two
 * outcomes besides a value are kept apart throughout. An empty optional means that the statement
 * is not understood, and interpret() goes on with the next one; an error inside the result is a
 * script exception, and interpret() returns it at once. Effects happen during parsing, so what ran
 * before the parser gave up on a statement stays done.
 */
#include "web/detail/ScriptInterpreter.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace web::detail {

namespace {

// For a string, text holds the content with its escapes resolved; for a name or a number it is the
// source spelling, and number is set for Number tokens alone.
struct Token {
    enum Kind { Identifier, Number, String, Punct, End, Bad } kind = End;
    std::string text;
    double number = 0;
};

// An unclosed string gives a Bad token instead of an error. A character of no other class becomes
// a Punct of its own, so "a == b" yields two "=" tokens and the parser turns the statement down.
std::vector<Token> tokenize(std::string_view s) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$') {
            std::size_t start = i;
            while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_' || s[i] == '$')) ++i;
            tokens.push_back({Token::Identifier, std::string(s.substr(start, i - start))});
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '-' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])) &&
                    (tokens.empty() || tokens.back().kind == Token::Punct))) {
            // A minus sign belongs to the number at the start of the script or after punctuation:
            // "f(-1)" has the number -1, while "a-1" has a Punct "-" between a name and a number.
            // Stepping over the first character here takes in the sign or the first digit.
            std::size_t start = i++;
            while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.' || s[i] == 'e' || s[i] == 'E')) ++i;
            std::string text(s.substr(start, i - start));
            Token token{Token::Number, text};
            token.number = std::strtod(text.c_str(), nullptr);
            tokens.push_back(token);
        } else if (c == '\'' || c == '"') {
            char quote = c;
            std::string text;
            ++i;
            bool closed = false;
            while (i < s.size()) {
                char d = s[i++];
                if (d == quote) {
                    closed = true;
                    break;
                }
                // A backslash that ends the whole script has nothing to escape; it is taken as
                // text and the string ends up unclosed.
                if (d == '\\' && i < s.size()) {
                    char e = s[i++];
                    switch (e) {
                        case 'n': text += '\n'; break;
                        case 'r': text += '\r'; break;
                        case 't': text += '\t'; break;
                        case '0': text += '\0'; break;
                        // Other escaped characters stand for themselves, which covers quotes and
                        // backslashes.
                        default: text += e; break;
                    }
                } else {
                    text += d;
                }
            }
            tokens.push_back({closed ? Token::String : Token::Bad, text});
        } else {
            tokens.push_back({Token::Punct, std::string(1, c)});
            ++i;
        }
    }
    return tokens;
}

struct Unsupported {};

// One statement's tokens, evaluated against the global object.
class Parser {
public:
    // The global object must outlive the parser and be owned by a shared_ptr, because
    // shared_from_this() is called on it for "window" and for the receiver of plain calls.
    Parser(ScriptObject& global, std::vector<Token> tokens) : global_(global), tokens_(std::move(tokens)) {}

    // Absent: not understood.
    std::optional<ScriptResult> statement() {
        if (tokens_.empty()) return ScriptResult(ScriptValue());
        auto result = parseStatement();
        if (!result) return std::nullopt;
        // Tokens left over mean syntax beyond this grammar: "a + b" stops after "a" and counts as
        // not understood.
        if (peek().kind != Token::End) return std::nullopt;
        return result;
    }

private:
    // A member reference: base object and key, or a bare identifier (base empty).
    struct Reference {
        ScriptValue value;
        std::shared_ptr<ScriptObject> base;
        std::string key;
        // Set for a name that the global object lacks. That is no error yet: typeof gives
        // "undefined" for it, and an assignment creates the member.
        bool unresolvable = false;
    };

    const Token& peek() const {
        // A static End token answers for positions past the last one, so callers need no bounds
        // check.
        static const Token end;
        return position_ < tokens_.size() ? tokens_[position_] : end;
    }
    bool isPunct(char c) const { return peek().kind == Token::Punct && peek().text[0] == c; }
    bool accept(char c) {
        if (!isPunct(c)) return false;
        ++position_;
        return true;
    }

    std::optional<ScriptResult> parseStatement() {
        if (peek().kind == Token::Identifier && peek().text != "typeof") {
            // An assignment "path = value"?
            auto target = parsePostfix(/*forAssignment=*/true);
            if (!target) return std::nullopt;
            if (!target->has_value()) return ScriptResult(std::unexpected(target->error()));
            if (accept('=')) {
                auto value = parseExpression();
                if (!value) return std::nullopt;
                // A right side that raised returns before the write, so the target keeps its
                // value.
                if (!*value) return value;
                Reference& ref = **target;
                if (ref.base) {
                    auto set = ref.base->setValue(ref.key, **value);
                    if (!set) return ScriptResult(std::unexpected(set.error()));
                } else {
                    auto set = global_.setValue(ref.key, **value);
                    if (!set) return ScriptResult(std::unexpected(set.error()));
                }
                return value;
            }
            // Raised here, after "=" is ruled out, because an unknown name may be assigned to.
            if ((*target)->unresolvable) return ScriptResult(raise("ReferenceError: Can't find variable: " + (*target)->key));
            return ScriptResult((*target)->value);
        }
        return parseExpression();
    }

    std::optional<ScriptResult> parseExpression() {
        if (peek().kind == Token::Identifier && peek().text == "typeof") {
            ++position_;
            auto operand = parsePostfix(false);
            if (!operand) return std::nullopt;
            if (!*operand) return ScriptResult(std::unexpected(operand->error()));
            if ((*operand)->unresolvable) return ScriptResult(ScriptValue("undefined"));
            return ScriptResult(ScriptValue((*operand)->value.typeOf()));
        }
        auto value = parsePostfix(false);
        if (!value) return std::nullopt;
        if (!*value) return ScriptResult(std::unexpected(value->error()));
        if ((*value)->unresolvable) return ScriptResult(raise("ReferenceError: Can't find variable: " + (*value)->key));
        return ScriptResult((*value)->value);
    }

    using RefResult = std::expected<Reference, ScriptException>;

    static RefResult fail(std::string message) { return std::unexpected(ScriptException{std::move(message)}); }

    std::optional<RefResult> parseAtom() {
        const Token& token = peek();
        switch (token.kind) {
            // The reference to the token stays valid after the position moves on, as tokens_ does
            // not change while parsing.
            case Token::String: ++position_; return Reference{ScriptValue(token.text)};
            case Token::Number: ++position_; return Reference{ScriptValue(token.number)};
            case Token::Identifier: {
                std::string name = token.text;
                ++position_;
                if (name == "true") return Reference{ScriptValue(true)};
                if (name == "false") return Reference{ScriptValue(false)};
                if (name == "null") return Reference{ScriptValue::null()};
                if (name == "undefined") return Reference{ScriptValue()};
                // These words begin syntax the parser does not have. Without the test a lone
                // "return" would be looked up as a variable and raise a ReferenceError instead of
                // being skipped.
                if (name == "function" || name == "new" || name == "var" || name == "let" || name == "const" ||
                    name == "return" || name == "if" || name == "for" || name == "while")
                    return std::nullopt;
                auto keys = global_.keys();
                if (std::find(keys.begin(), keys.end(), name) == keys.end()) {
                    // Reached when the global object has no member of this name, so such a member
                    // takes precedence.
                    if (name == "window" || name == "self") {
                        return Reference{ScriptValue(global_.shared_from_this())};
                    }
                    Reference ref;
                    ref.key = name;
                    ref.unresolvable = true;
                    return ref;
                }
                auto value = global_.valueForKey(name);
                if (!value) return fail(value.error().message);
                Reference ref{*value};
                // The key serves a later assignment and error messages. The base stays empty,
                // which makes a call use the global object as its receiver.
                ref.key = name;
                return ref;
            }
            case Token::Punct:
                if (accept('(')) {
                    auto inner = parseExpression();
                    if (!inner || !accept(')')) return std::nullopt;
                    if (!*inner) return fail(inner->error().message);
                    return Reference{**inner};
                }
                return std::nullopt;
            default: return std::nullopt;
        }
    }

    // Starts from an atom and applies ".name", "[index]" and "(arguments)" steps until none
    // follows. For "a.b(1)", a is read, ".b" reads the member and leaves a as base with the key
    // "b", and the call then goes to a's callMethod() with that key.
    std::optional<RefResult> parsePostfix(bool forAssignment) {
        auto atom = parseAtom();
        if (!atom || !*atom) return atom;
        Reference ref = **atom;
        while (true) {
            std::optional<std::string> key;
            if (accept('.')) {
                if (peek().kind != Token::Identifier) return std::nullopt;
                key = peek().text;
                ++position_;
            } else if (accept('[')) {
                auto index = parseExpression();
                if (!index || !accept(']')) return std::nullopt;
                if (!*index) return fail(index->error().message);
                key = (*index)->isNumber() ? ScriptValue::numberText((*index)->number()) : (*index)->evaluationText();
            } else if (accept('(')) {
                ScriptArguments arguments;
                if (!accept(')')) {
                    while (true) {
                        auto argument = parseExpression();
                        if (!argument) return std::nullopt;
                        if (!*argument) return fail(argument->error().message);
                        arguments.push_back(**argument);
                        if (accept(')')) break;
                        if (!accept(',')) return std::nullopt;
                    }
                }
                if (ref.unresolvable) return fail("ReferenceError: Can't find variable: " + ref.key);
                ScriptResult result = ScriptValue();
                // A member is called by name through its base object, so that the object
                // dispatches it; a function held as a plain value is called with the global
                // object.
                if (ref.base) {
                    result = ref.base->callMethod(ref.key, arguments);
                } else if (ref.value.isFunction()) {
                    result = ref.value.object()->call(global_.shared_from_this(), arguments);
                } else {
                    return fail("TypeError: " + (ref.key.empty() ? std::string("value") : ref.key) + " is not a function");
                }
                if (!result) return fail(result.error().message);
                ref = Reference{*result};
                continue;
            } else {
                break;
            }
            if (ref.unresolvable) return fail("ReferenceError: Can't find variable: " + ref.key);
            if (!ref.value.isObject()) {
                // Strings answer "length" alone. Other members of a string, number or boolean read
                // as undefined, while undefined and null raise.
                if (ref.value.isString() && *key == "length") {
                    ref = Reference{ScriptValue(static_cast<double>(ref.value.string().size()))};
                    continue;
                }
                if (ref.value.isUndefined() || ref.value.isNull())
                    return fail("TypeError: " + ref.value.typeOf() + " is not an object (evaluating '" + *key + "')");
                ref = Reference{ScriptValue()};
                continue;
            }
            auto base = ref.value.object();
            Reference next;
            next.base = base;
            next.key = *key;
            // The last step of an assignment target is not read.
            bool last = !(isPunct('.') || isPunct('[') || isPunct('('));
            // In "a.b.c = 1" the member b is read and c is not, so the old value's read can
            // neither raise nor have effects.
            if (!(forAssignment && last && isPunct('='))) {
                auto value = base->valueForKey(*key);
                if (!value) return fail(value.error().message);
                next.value = *value;
            }
            ref = next;
        }
        return ref;
    }

    ScriptObject& global_;
    std::vector<Token> tokens_;
    std::size_t position_ = 0;
};

// Splits at ";" outside brackets and braces (strings are single tokens already).
std::vector<std::vector<Token>> statements(const std::vector<Token>& tokens, bool& bad) {
    // One empty statement to begin with, so out.back() is valid for the first token.
    std::vector<std::vector<Token>> out(1);
    int depth = 0;
    for (const auto& token : tokens) {
        if (token.kind == Token::Bad) bad = true;
        if (token.kind == Token::Punct) {
            char c = token.text[0];
            // In "f(function(){ a; b })" the inner ";" is met at depth 2 and does not split.
            if (c == '(' || c == '[' || c == '{') ++depth;
            if (c == ')' || c == ']' || c == '}') --depth;
            if (c == ';' && depth == 0) {
                out.emplace_back();
                continue;
            }
        }
        out.back().push_back(token);
    }
    while (out.size() > 1 && out.back().empty()) out.pop_back();
    // With the trailing empty statements gone, "a;" results in a's value and not in the undefined
    // of an empty statement.
    return out;
}

}  // namespace

ScriptResult interpret(ScriptObject& global, std::string_view script) {
    bool bad = false;
    auto parts = statements(tokenize(script), bad);
    // Tested before the first statement runs, so an unclosed string anywhere keeps the whole
    // script from having effects.
    if (bad) return raise("SyntaxError: Unexpected EOF");
    ScriptResult last = ScriptValue();
    for (auto& part : parts) {
        Parser parser(global, std::move(part));
        auto result = parser.statement();
        if (!result) {
            // The earlier value is dropped, so "a; b + c" gives undefined and not a.
            last = ScriptValue();
            continue;
        }
        if (!*result) return *result;
        last = *result;
    }
    return last;
}

}  // namespace web::detail
