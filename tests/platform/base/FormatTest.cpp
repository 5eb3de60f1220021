/*
 * Pins down the text that base::format, formatv and appendFormat produce for printf-style formats
 * extended with %@. One large table covers the conversions, flags, argument types and malformed
 * formats; a second test passes arguments collected at run time, as an Array or as FormatArg
 * objects. The static assertions at the end hold the lifetime rule behind FormatArg: it refers to
 * its argument, so it may be built from a named object but not from the listed temporaries.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Decimal.h"
#include "base/Format.h"
#include "base/Value.h"

namespace {

// A minimal object whose description is easy to recognise, so the %@ rows can show that a
// shared_ptr, a plain reference and a Value holding the object all print through description().
class Named : public base::Object {
public:
    explicit Named(std::string name) : name_(std::move(name)) {}
    std::string className() const override { return "Named"; }
    std::string description() const override { return "<Named " + name_ + ">"; }

private:
    std::string name_;
};

// Running is 3 and not 1, so that %d must print the enumerator's value and not its position.
enum class Status { Idle = 0, Running = 3 };

// Lets the C library print the address, because the expected text changes from run to run; 32
// bytes hold "0x", 16 digits and the terminator. The null rows spell out "0x0" instead, since a C
// library may print null in its own way.
std::string hexAddress(const void* p) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", p);
    return buf;
}

}  // namespace

TEST(FormatTest, Specifiers) {
    const auto thing = std::make_shared<Named>("thing");
    // Three kinds of nothing, an empty shared_ptr, a null object pointer and a null Value, all
    // have to print as "(null)" with %@.
    const std::shared_ptr<Named> noThing;
    const base::Object* noObject = nullptr;
    const base::Value text("abc");
    // Used for %d as well as %@. A Value holding text is coerced instead: " 12ab" skips the blank,
    // reads 12 and stops at the first letter.
    const base::Value number(std::int64_t(42));
    const base::Value real(2.5);
    const base::Value flag(true);
    const base::Value nothing;
    const base::Value list(base::Array{1, "two"});
    const base::Value holdsThing(thing);
    // A Decimal inside a Value keeps its exact digits under %@, "1234", and converts to floating
    // point for %.2f, "1234.00".
    const base::Value money(base::Decimal::fromString("1234"));
    const base::Decimal amount = base::Decimal::fromInt64(-5);
    // Five bytes show the grouping: a space follows each four bytes, so the last byte stands alone
    // in "<00ff1234 56>".
    const base::Value bytes(base::Data(std::vector<std::uint8_t>{0x00, 0xFF, 0x12, 0x34, 0x56}));
    const base::Value when(base::Date(1.25));
    const base::Value table(base::Dictionary{{"k", "a b"}});
    const std::string owned = "owned";
    const std::string_view view = "view";
    // A null C string prints "(null)" for both %@ and %s, and is not read.
    const char* nullText = nullptr;
    const std::optional<std::string> someText = "here";
    // An empty optional prints as "(null)", while a filled one prints the value it contains.
    const std::optional<int> noNumber;
    int local = 0;
    const void* address = &local;

    // The actual text is computed while the table is being built, so every format call has
    // finished before the first comparison. The name identifies a failing row.
    struct Case {
        const char* name;
        std::string actual;
        std::string expected;
    };
    // Lengths cut integers: %hhd keeps the low byte of 0x1FF, 0xFF, hence -1, and %hd keeps 0x2345
    // of 0x12345, hence 9029. Ties round to even, so 2.5 gives "2" and 3.5 gives "4". Width counts
    // characters, not bytes: "é" takes two bytes yet gets three spaces in a width of 4. In
    // "%2$*1$d" the width 3 comes from argument 1 and the value 9 from argument 2. An unknown %y
    // is copied and uses no argument, but %n uses one and prints nothing. Missing arguments print
    // as 0 or "(null)".
    const Case cases[] = {
        // %@
        {"@ Value string", base::format("[%@]", text), "[abc]"},
        {"@ Value integer", base::format("%@", number), "42"},
        {"@ Value double", base::format("%@", real), "2.5"},
        {"@ Value bool", base::format("%@", flag), "1"},
        {"@ Value null", base::format("%@", nothing), "(null)"},
        {"@ Value array", base::format("%@", list), list.description()},
        {"@ Value object", base::format("%@", holdsThing), "<Named thing>"},
        {"@ Value decimal", base::format("%@", money), "1234"},
        {"@ Decimal", base::format("%@", amount), "-5"},
        {"@ Value data", base::format("%@", bytes), "<00ff1234 56>"},
        {"@ Value date", base::format("%@", when), "1.250"},
        {"@ Value dictionary", base::format("%@", table), "{\n    k = \"a b\";\n}"},
        {"@ shared_ptr", base::format("%@", thing), "<Named thing>"},
        {"@ object reference", base::format("%@", *thing), "<Named thing>"},
        {"@ null shared_ptr", base::format("%@", noThing), "(null)"},
        {"@ null pointer", base::format("%@", noObject), "(null)"},
        {"@ nullptr", base::format("%@", nullptr), "(null)"},
        {"@ std::string", base::format("%@", owned), "owned"},
        {"@ temporaries", base::format("%@ %@", std::string("temp"), base::Value(3)), "temp 3"},
        {"@ shared_ptr to const", base::format("%@", std::shared_ptr<const Named>(thing)), "<Named thing>"},
        {"@ string_view", base::format("%@", view), "view"},
        {"@ literal", base::format("%@ %@", "a", "b"), "a b"},
        {"@ null C string", base::format("%@", nullText), "(null)"},
        {"@ optional", base::format("%@ %@", someText, noNumber), "here (null)"},
        {"@ int", base::format("%@", 7), "7"},
        {"@ double", base::format("%@", 0.1), "0.1"},
        {"@ width", base::format("[%8@|%-6@]", owned, view), "[   owned|view  ]"},
        {"@ width counts characters", base::format("[%4@]", "é"), "[   é]"},
        {"@ precision", base::format("%.3@", "abcdef"), "abc"},
        {"@ many", base::format("%@ [%@] [%@] %@ %@", "a", 1, text, nothing, thing),
         "a [1] [abc] (null) <Named thing>"},
        // integers
        {"d", base::format("%d", 42), "42"},
        {"i negative", base::format("%i", -7), "-7"},
        {"ld int64", base::format("%ld", INT64_MIN), "-9223372036854775808"},
        {"li", base::format("%li", 12L), "12"},
        {"lld", base::format("%lld", 123456789012LL), "123456789012"},
        {"lu uint64", base::format("%lu", UINT64_MAX), "18446744073709551615"},
        {"u", base::format("%u", 3u), "3"},
        {"u negative int wraps at 32 bits", base::format("%u", -1), "4294967295"},
        {"lu negative int64", base::format("%lu", std::int64_t(-1)), "18446744073709551615"},
        {"d width", base::format("[%5d|%-5d|%05d]", 42, 42, -42), "[   42|42   |-0042]"},
        {"d plus and space", base::format("%+d % d", 5, 5), "+5  5"},
        {"d precision", base::format("%.3d", 7), "007"},
        {"d bool", base::format("%d %d", true, false), "1 0"},
        {"d enum", base::format("%d", Status::Running), "3"},
        {"d char", base::format("%d", 'A'), "65"},
        {"hhd truncates", base::format("%hhd %hd", 0x1FF, 0x12345), "-1 9029"},
        {"d huge unsigned", base::format("%d", UINT64_MAX), "18446744073709551615"},
        {"d Value", base::format("%d", number), "42"},
        {"d Value text coerces", base::format("%d", base::Value(" 12ab")), "12"},
        {"d string coerces", base::format("%d", "-8x"), "-8"},
        {"d double truncates", base::format("%d", 3.99), "3"},
        {"d Decimal", base::format("%d", amount), "-5"},
        {"d null", base::format("%d", nothing), "0"},
        // hexadecimal
        {"x", base::format("%x", 255), "ff"},
        {"X", base::format("%X", 255), "FF"},
        {".8X", base::format("%.8X", 0xBEEFu), "0000BEEF"},
        {".8X four", base::format("%.8X%.8X%.8X%.8X", 1u, 0xFFFFFFFFu, 0u, 0xABCDEF01u),
         "00000001FFFFFFFF00000000ABCDEF01"},
        {"02x", base::format("%02x%02x%02x", std::uint8_t(0), std::uint8_t(10), std::uint8_t(255)), "000aff"},
        {"x negative int", base::format("%x", -1), "ffffffff"},
        {"lx negative long", base::format("%lx", -1L), "ffffffffffffffff"},
        {"#x", base::format("%#x", 26), "0x1a"},
        {"o", base::format("%o", 8), "10"},
        // floating point
        {"f", base::format("%f", 1.5), "1.500000"},
        {".2f", base::format("%.2f", 2.345678), "2.35"},
        {".f", base::format("%.f", 2.5), "2"},
        {".0f", base::format("%.0f", 3.5), "4"},
        {"lf", base::format("%lf", 0.25), "0.250000"},
        {"g", base::format("%g", 0.0001), "0.0001"},
        {"g large", base::format("%g", 1234567.0), "1.23457e+06"},
        {"g seconds", base::format("%@ lap took %g seconds (total time %g).", "load", 1.25, 3.0),
         "load lap took 1.25 seconds (total time 3)."},
        {"e", base::format("%e", 1500.0), "1.500000e+03"},
        {"f width", base::format("[%8.3f]", -3.14159), "[  -3.142]"},
        {"f int", base::format("%.1f", 3), "3.0"},
        {"f Value", base::format("%.2f", real), "2.50"},
        {"f Decimal Value", base::format("%.2f", money), "1234.00"},
        {"f string", base::format("%.1f", " 2.25x"), "2.2"},
        {"f null", base::format("%.1f", nothing), "0.0"},
        {"f string out of range", base::format("%f %f", "1e400", "-1e999x"), "inf -inf"},
        // characters and strings
        {"c", base::format("%c%c", 'o', 'k'), "ok"},
        {"c int", base::format("%c", 65), "A"},
        {"C utf16 unit", base::format("'%C'", u'é'), "'é'"},
        {"C char32", base::format("%C", U'😀'), "😀"},
        {"C invalid", base::format("%C", 0xD800), "\xEF\xBF\xBD"},
        {"c width", base::format("[%3c]", 'x'), "[  x]"},
        {"c Value text", base::format("%c", text), "a"},
        {"s", base::format("%s username: '%@'", "-[Client signIn]", "bob"),
         "-[Client signIn] username: 'bob'"},
        {"s null", base::format("%s", nullText), "(null)"},
        {"s precision", base::format("%.2s", "abc"), "ab"},
        {"s width", base::format("[%-4s]", "ab"), "[ab  ]"},
        {"s int", base::format("%s", 12), "12"},
        // pointers
        {"p", base::format("%p", address), hexAddress(address)},
        {"p object", base::format("<Named %p>", thing), "<Named " + hexAddress(thing.get()) + ">"},
        {"p null", base::format("%p", static_cast<void*>(nullptr)), "0x0"},
        {"p null object", base::format("%p", noThing), "0x0"},
        {"p suffix", base::format("_%p_%lld", thing, 12LL), "_" + hexAddress(thing.get()) + "_12"},
        // percent, positional, width from arguments
        {"%%", base::format("100%% of %d%%", 5), "100% of 5%"},
        {"positional", base::format("%2$@ %1$@", "world", "hello"), "hello world"},
        {"positional repeated", base::format("%1$@-%1$@ %2$d", "x", 3), "x-x 3"},
        {"positional width", base::format("[%1$5d]", 7), "[    7]"},
        {"star width", base::format("[%*d]", 4, 7), "[   7]"},
        {"star negative width", base::format("[%*d]", -4, 7), "[7   ]"},
        {"star precision", base::format("%.*f", 2, 1.0), "1.00"},
        {"star positional", base::format("[%2$*1$d]", 3, 9), "[  9]"},
        // broken and unusual input
        {"missing argument", base::format("%@ %d %s", "a"), "a 0 (null)"},
        {"extra arguments", base::format("%d", 1, 2, 3), "1"},
        {"unknown conversion", base::format("%y %d", 5), "%y 5"},
        {"trailing percent", base::format("50%", 1), "50%"},
        {"unterminated", base::format("a %5", 1), "a %5"},
        {"n writes nothing", base::format("%n%d", 1, 2), "2"},
        {"width limited", base::format("%99999d", 1).size() == 4096 ? "ok" : "long", "ok"},
        {"no arguments", base::format("plain"), "plain"},
        {"embedded NUL", base::format(std::string_view("a\0%d", 4), 1),
         std::string("a\0"
                     "1",
                     3)},
    };
    // EXPECT carries on after a mismatch, so one run reports all the wrong rows. In the last row
    // the expected literal is split after \0, because "\01" would be read as a single octal
    // escape; the length 3 keeps the NUL in the string.
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(FormatTest, RunTimeArguments) {
    // The elements of an Array serve as the arguments in order, and the null Value at the end is
    // still an argument, printed as "(null)".
    base::Array values{"a", 2, 1.5, base::Value()};
    EXPECT_EQ(base::formatv("%@ %d %.1f %@", values), "a 2 1.5 (null)");

    std::vector<base::FormatArg> args;
    // The text needs a name of its own: FormatArg refers to it, so it must outlive args, which is
    // used again at the end of the test.
    const std::string name = "n";
    args.emplace_back(name);
    args.emplace_back(7);
    EXPECT_EQ(base::formatv("%@=%03d", args), "n=007");

    base::Array many;
    for (int k = 0; k < 20; ++k) many.emplace_back(k);
    // Positions count from one, so with the values 0 to 19 argument 20 is 19 and argument 1 is 0.
    // Twenty arguments also show that two-digit positions are read whole.
    EXPECT_EQ(base::formatv("%20$d %1$d", many), "19 0");

    std::string out = "prefix ";
    // The result is added after the existing text. Only the first argument is used; the 7 left
    // over is ignored.
    base::appendFormat(out, "%d", args);  // "%d" of the text "n": no digits
    EXPECT_EQ(out, "prefix 0");
}

// Arguments that would leave a FormatArg pointing at a destroyed temporary do not compile.
static_assert(!std::is_constructible_v<base::FormatArg, std::string&&>);
// Temporaries may still be passed directly to base::format, as the "@ temporaries" row does,
// because they live until the whole call expression ends. A FormatArg kept in a vector has no such
// guarantee.
static_assert(!std::is_constructible_v<base::FormatArg, base::Value&&>);
// A type without a reference is tested as a temporary of that type, so this line and the next mean
// the same as with &&.
static_assert(!std::is_constructible_v<base::FormatArg, base::Data>);
static_assert(!std::is_constructible_v<base::FormatArg, base::Array>);
// The counterpart of the refusals above: named strings and Values must stay accepted, or the
// deleted cases would also shut out ordinary callers.
static_assert(std::is_constructible_v<base::FormatArg, const std::string&>);
static_assert(std::is_constructible_v<base::FormatArg, const base::Value&>);
