/*
 * Checks decimal arithmetic, rounding, text conversion and storage in two ways. The differential
 * tests draw random operands from a fixed seed, write them to a temporary file, let a Python
 * script compute the expected text and condition, and then replay the same cases through Decimal.
 * That work happens once, in the suite's set-up, and its results are shared by the tests through
 * two static pointers. The remaining tests are hand-written tables, plus long sums in which the
 * fast ways of adding are held against adding one value at a time. Results are mostly compared as
 * text, which hides trailing zeros, so tests that care about the kept exponent compare it
 * separately.
 */
#include "base/Decimal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

using base::Decimal;
using base::DecimalCondition;
using base::DecimalException;
using base::DecimalHandler;
using base::RoundingMode;

namespace {

// Reads with no handler, and text that is not a number becomes NaN instead of raising, so a
// mistyped literal in a test shows up as a NaN result.
Decimal D(const char* text) { return Decimal::fromString(text); }

constexpr RoundingMode kModes[] = {RoundingMode::Plain, RoundingMode::Down, RoundingMode::Up, RoundingMode::Bankers};

// These words are written into the script's input file as well as into failure messages, so
// renaming one changes what the script reads.
const char* modeName(RoundingMode mode) {
    switch (mode) {
        case RoundingMode::Plain: return "plain";
        case RoundingMode::Down: return "down";
        case RoundingMode::Up: return "up";
        case RoundingMode::Bankers: return "bankers";
    }
    return "?";
}

// No scale and no raising: a failed operation comes back as NaN and a result with too many digits
// comes back rounded, which makes both visible through toString().
DecimalHandler quiet(RoundingMode mode) { return DecimalHandler(mode, std::nullopt, false, false, false, false); }
// Raises on all four conditions, lost digits included, so even 1 / 3 throws with this handler
// while 1 / 4 does not.
DecimalHandler raising(RoundingMode mode) { return DecimalHandler(mode, std::nullopt, true, true, true, true); }

// The letters must match the last character of the script's result lines. A dash is never returned
// here; it stands for "nothing was raised" and is the starting value on both sides of the
// comparison.
char conditionCode(DecimalCondition c) {
    switch (c) {
        case DecimalCondition::LossOfPrecision: return 'P';
        case DecimalCondition::Underflow: return 'U';
        case DecimalCondition::Overflow: return 'O';
        case DecimalCondition::DivideByZero: return 'Z';
    }
    return '?';
}

// ---------------------------------------------------------------------------------------------------------
// Differential test against Python's decimal module.

struct OracleCase {
    // Selects the branch in evaluate() or check(), and is the first field of the input line. It
    // must not be empty or contain a space, because fields are separated by single spaces.
    std::string op;
    // For "cmp" and "text" cases the mode has no effect on our side; it only fills its field in
    // the input line.
    RoundingMode mode;
    // Kept as text so that Python and Decimal start from the same characters. For "pow10" and
    // "round" b is a plain integer, the power or the scale, and not a decimal operand.
    std::string a, b;
    // Empty until runOracle() fills it in, and compared character by character with toString(), or
    // with -1, 0 or 1 for "cmp".
    std::string expected;
    char condition = '-';
};

// Random operands with a fixed seed: 1 to 38 digits (with runs of nines, powers of ten and trailing fives),
// mostly moderate exponents, some anywhere in -128 ... 127, either sign.
class OperandSource {
public:
    // One generator feeds all the draws, so adding, removing or reordering a draw changes the
    // cases that come after it. A fixed seed keeps a reported failure repeatable with the same
    // build.
    explicit OperandSource(std::uint64_t seed) : rng_(seed) {}

    // Gives 0 to n - 1. n must be positive, since zero would divide by zero. The slight bias of
    // the remainder does not matter for picking test values.
    int below(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
    // Both ends are included: between(-128, 127) is -128 plus below(256).
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }

    // The first digit is never zero, so the text has exactly n significant digits. Nothing here
    // exceeds 38 digits, so reading an operand does not round it and any rounding comes from the
    // operation under test.
    std::string digits() {
        const int band = below(10);
        // Three in ten are short, three in ten are medium and four in ten have 21 to 38 digits,
        // where sums and products are likely to need more digits than fit.
        const int n = band < 3 ? between(1, 5) : band < 6 ? between(6, 20) : between(21, 38);
        // Of twenty patterns, 0 gives all nines, 1 gives a power of ten, 2 to 4 end in a five, and
        // the rest stay as drawn. Nines provoke carries and fives provoke ties.
        const int pattern = below(20);
        if (pattern == 0) return std::string(static_cast<std::size_t>(n), '9');
        if (pattern == 1) return "1" + std::string(static_cast<std::size_t>(n - 1), '0');
        std::string s(1, static_cast<char>('1' + below(9)));
        for (int i = 1; i < n; ++i) s += static_cast<char>('0' + below(10));
        if (pattern < 5) s.back() = '5';
        return s;
    }
    // One in five covers the whole exponent range and reaches overflow and underflow. The others
    // stay close together, so that the digits of two operands overlap when they are added.
    int exponent() { return below(5) == 0 ? between(-128, 127) : between(-20, 10); }
    std::string sign() { return below(2) ? "-" : ""; }
    // The text always contains an 'e', and makeCases() relies on that when it cuts an operand into
    // digits and exponent.
    std::string operand() { return sign() + digits() + "e" + std::to_string(exponent()); }

    std::string operandFor(const std::string& op) {
        // The operation is tested first, so other operations make no extra draw here. About one
        // divisor in fifty is zero, to reach the divide-by-zero condition.
        if (op == "div" && below(50) == 0) return "0";
        // Small whole divisors make exact and short quotients common, which two long random
        // operands would hardly ever give.
        if (op == "div" && below(5) == 0) return sign() + std::to_string(between(1, 16));
        return operand();
    }

private:
    std::mt19937_64 rng_;
};

// Builds six operations times four modes times 2500 cases, then 2500 comparisons and 2500 texts,
// 65000 in all. The order matters only in that runOracle() matches result lines to cases by
// position.
std::vector<OracleCase> makeCases() {
    OperandSource src(20240611);
    std::vector<OracleCase> cases;
    // check() demands at least 2500 cases for an operation, and "cmp" and "text" have exactly this
    // many, so a smaller number here makes those tests fail.
    constexpr int kPerModeAndOp = 2500;
    for (const char* op : {"add", "sub", "mul", "div", "pow10", "round"}) {
        for (RoundingMode mode : kModes) {
            for (int i = 0; i < kPerModeAndOp; ++i) {
                OracleCase c{op, mode, src.operand(), ""};
                const std::string o = op;
                if (o == "pow10") {
                    // One power in ten goes far outside the exponent range to force overflow and
                    // underflow. The text must stay a plain integer because evaluate() reads it
                    // with std::stoi.
                    c.b = std::to_string(src.below(10) == 0 ? src.between(-300, 300) : src.between(-40, 40));
                } else if (o == "round") {
                    // Negative scales round to the left of the point, and scales up to 40 often
                    // lie beyond the last digit, where rounding should change nothing.
                    const int scale = src.between(-5, 40);
                    c.b = std::to_string(scale);
                    if (src.below(3) == 0) {
                        // A tie: the digit just below the scale is the last one, and a five.
                        std::string d = src.digits();
                        d.back() = '5';
                        // With scale 2 and digits 125 this gives 125e-3, which is 0.125: the two
                        // kept places end in 2 and exactly a five is dropped. Random digits alone
                        // would rarely produce such a tie.
                        c.a = src.sign() + d + "e" + std::to_string(-scale - 1);
                    }
                } else if ((o == "add" || o == "sub") && src.below(5) == 0) {
                    // Near cancellation: the same digits with the last ones changed, at the same exponent.
                    const std::size_t e = c.a.find('e');
                    // Everything before the 'e', so a minus sign is still the first character at
                    // this point.
                    std::string digits = c.a.substr(0, e);
                    // At most the last three characters change and the first one always stays. For
                    // "-12345" keep is 3, so 345 is redrawn; for "7" keep is 1, nothing changes
                    // and the operands cancel completely. The explicit template argument is needed
                    // because the literal 3 is an int.
                    const std::size_t keep = digits.size() - std::min<std::size_t>(digits.size() - 1, 3);
                    for (std::size_t k = keep; k < digits.size(); ++k)
                        if (digits[k] != '-') digits[k] = static_cast<char>('0' + src.below(10));
                    // The sign is taken off so that the next check looks at a real digit.
                    const bool neg = digits[0] == '-';
                    if (neg) digits.erase(0, 1);
                    // In a short negative operand the first digit may have been redrawn as zero.
                    // Making it 1 keeps the number of significant digits.
                    if (digits[0] == '0') digits[0] = '1';
                    // Picks the sign that makes the operation cancel: the opposite sign for "add",
                    // the same sign for "sub". For example 12345e3 added to -12391e3 leaves only
                    // -46e3, so the leading digits vanish.
                    c.b = ((neg == (o == "add")) ? "" : "-") + digits + c.a.substr(e);
                } else {
                    c.b = src.operandFor(o);
                }
                cases.push_back(std::move(c));
            }
        }
    }
    for (int i = 0; i < kPerModeAndOp; ++i) {
        // Braced initializers are evaluated left to right, so a is drawn before b.
        OracleCase c{"cmp", RoundingMode::Plain, src.operand(), src.operand()};
        const std::size_t e = c.a.find('e');
        // e counts the characters before the exponent. Below 38, one more zero still fits in 38
        // digits, so 25e3 and 250e2 are equal values with different coefficients and neither is
        // rounded while being read.
        if (src.below(4) == 0 && e < 38) {
            // The same value written with one more digit.
            c.b = c.a.substr(0, e) + "0e" + std::to_string(std::stoi(c.a.substr(e + 1)) - 1);
        }
        cases.push_back(std::move(c));
    }
    // Long texts: up to 100 digits, leading zeros, a point anywhere, an optional exponent; read plainly.
    for (int i = 0; i < kPerModeAndOp; ++i) {
        // One text in four gets up to 30 leading zeros, which must not count against the 38 digits
        // kept.
        std::string digits = std::string(static_cast<std::size_t>(src.below(4) == 0 ? src.between(1, 30) : 0), '0');
        const int n = src.between(1, 100);
        for (int k = 0; k < n; ++k) digits += static_cast<char>('0' + src.below(10));
        // The size plus one lets the point land at either end as well, giving forms such as ".5"
        // and "5.".
        if (src.below(2)) digits.insert(static_cast<std::size_t>(src.below(static_cast<int>(digits.size()) + 1)), ".");
        if (digits == ".") digits = "0";
        std::string text = src.sign() + digits;
        // Powers up to 200 either way go past what can be held, so some of these texts must read
        // as NaN and others must round at the lowest exponent.
        if (src.below(2)) text += (src.below(2) ? "e" : "E") + std::to_string(src.between(-200, 200));
        // The "0" is only a filler that keeps four fields on the input line; check() does not read
        // it.
        cases.push_back(OracleCase{"text", RoundingMode::Plain, text, "0"});
    }
    return cases;
}

// Inside single quotes the shell takes everything literally except the quote itself. That one is
// written as a closing quote, an escaped quote and a reopening quote, so a'b becomes 'a'\''b'.
std::string shellQuoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The environment variable wins. Otherwise the script is looked for beside this source, using the
// path the compiler was given; if that path is relative, it resolves only from a matching working
// directory.
std::filesystem::path oracleScript() {
    if (const char* root = std::getenv("ZK_SOURCE_DIR"))
        return std::filesystem::path(root) / "tests/platform/base/decimal_oracle.py";
    return std::filesystem::path(__FILE__).parent_path() / "decimal_oracle.py";
}

// Fills in the expected results; answers an empty text or the reason it could not.
std::string runOracle(std::vector<OracleCase>& cases) {
    // mkstemp() replaces the six X characters in place and creates the file, hence the modifiable
    // string. The resulting name is used for writing, for the command line and for the removal.
    std::string input = (std::filesystem::temp_directory_path() / "zk-decimal-oracle-XXXXXX").string();
    const int fd = mkstemp(input.data());
    if (fd < 0) return "cannot make a temporary file";
    // Only the name is needed from here on; the stream below opens the file again.
    close(fd);
    {
        // The inner scope closes the stream, and so flushes it, before the script starts. Without
        // it the script could read a file that lacks its last lines.
        std::ofstream out(input);
        // One case per line with four space-separated fields. The script must answer one line for
        // each, in the same order.
        for (const auto& c : cases) out << c.op << ' ' << modeName(c.mode) << ' ' << c.a << ' ' << c.b << '\n';
    }
    const std::string command = "python3 " + shellQuoted(oracleScript().string()) + " " + shellQuoted(input);
    // Only standard output comes through the pipe. Error text from Python goes to the test's own
    // error output.
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "cannot run " + command;
    std::size_t n = 0;
    // Large enough for one whole result: 38 digits with exponent 127 make 165 digits, to which a
    // sign, a space, the code and the line end are added.
    char line[512];
    while (std::fgets(line, sizeof line, pipe) && n < cases.size()) {
        std::string s(line);
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        // A result line is the text, one space and a one-letter code. In "1.25 P" the space is at
        // 4 and 4 + 2 equals the length 6. A line of another shape ends the reading, and the count
        // check below then reports it.
        const std::size_t space = s.rfind(' ');
        if (space == std::string::npos || space + 2 != s.size()) break;
        cases[n].expected = s.substr(0, space);
        cases[n].condition = s.back();
        ++n;
    }
    // pclose() waits for the script and gives a wait status, not the bare exit code, so an exit
    // with 1 typically appears as 256 in the message.
    const int status = pclose(pipe);
    std::filesystem::remove(input);
    // Both tests are needed: the script may fail after printing all its lines, or end normally
    // with too few.
    if (status != 0 || n != cases.size())
        return "oracle failed (status " + std::to_string(status) + ", " + std::to_string(n) + " results)";
    return {};
}

// Runs one case through the operation it names. An operation not listed falls through to the
// division at the end, so a new one needs its own line.
Decimal evaluate(const OracleCase& c, const DecimalHandler& handler) {
    const Decimal a = Decimal::fromString(c.a);
    // The power and the scale are integers and are used before b would be read as a Decimal.
    if (c.op == "pow10") return a.multiplyingByPowerOf10(std::stoi(c.b), &handler);
    // Takes only the mode, not the handler, so no condition can be observed for "round"; check()
    // leaves that comparison out.
    if (c.op == "round") return a.rounding(std::stoi(c.b), c.mode);
    const Decimal b = Decimal::fromString(c.b);
    if (c.op == "add") return a.adding(b, &handler);
    if (c.op == "sub") return a.subtracting(b, &handler);
    if (c.op == "mul") return a.multiplying(b, &handler);
    return a.dividing(b, &handler);
}

// Running Python once for the whole suite avoids starting it for each test. Afterwards the cases
// are only read, so the tests can run in any order or alone.
class DecimalDifferentialTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The cases must exist before the next line, because runOracle() writes the expected
        // results into them.
        cases_ = new std::vector<OracleCase>(makeCases());
        // An empty text means success. Any other text is the reason, and each test of the suite
        // then fails with it.
        failure_ = new std::string(runOracle(*cases_));
    }
    static void TearDownTestSuite() {
        delete cases_;
        delete failure_;
    }

    // Every case of the operation: the text with a quiet handler, the condition with a raising one.
    static void check(const std::string& op) {
        // Without expected results a comparison would be meaningless. The assertion returns from
        // this function, and since the tests do nothing but call it, that ends them.
        ASSERT_TRUE(failure_->empty()) << *failure_;
        int checked = 0, failures = 0;
        for (const auto& c : *cases_) {
            if (c.op != op) continue;
            ++checked;
            // Enough to rebuild the case by hand: operation, mode and both operands as they were
            // given.
            const std::string what = c.op + " " + modeName(c.mode) + " " + c.a + " " + c.b;
            if (op == "text") {
                const std::string got = Decimal::fromString(c.a).toString();
                EXPECT_EQ(got, c.expected) << what;
                failures += got != c.expected;
                continue;
            }
            if (op == "cmp") {
                // The result is compared only with zero, so the check depends on the sign or
                // ordering and not on a particular number.
                const auto order = Decimal::fromString(c.a).compare(Decimal::fromString(c.b));
                const std::string got = order < 0 ? "-1" : order > 0 ? "1" : "0";
                EXPECT_EQ(got, c.expected) << what;
                failures += got != c.expected;
                continue;
            }
            // The temporary handler lives until the end of the full expression, which covers the
            // call that receives its address. Comparing text means that 2.5 and 2.50 count as
            // equal here.
            const std::string got = evaluate(c, quiet(c.mode)).toString();
            EXPECT_EQ(got, c.expected) << what;
            failures += got != c.expected;
            if (op != "round") {
                // Stays a dash when nothing is thrown, which must then match the dash from the
                // script. An unexpected exception and a missing one are therefore both caught.
                char condition = '-';
                try {
                    evaluate(c, raising(c.mode));
                } catch (const DecimalException& e) {
                    condition = conditionCode(e.condition());
                }
                EXPECT_EQ(condition, c.condition) << what;
                failures += condition != c.condition;
            }
            // A broken operation could fail in thousands of cases, so the test gives up after more
            // than 20 differences. A case can count twice, once for its text and once for its
            // condition.
            if (failures > 20) FAIL() << "too many differences";
        }
        // Catches an operation name that matches no cases, which would otherwise pass without
        // comparing anything.
        EXPECT_GE(checked, 2500);
    }

    static std::vector<OracleCase>* cases_;
    static std::string* failure_;
};

std::vector<OracleCase>* DecimalDifferentialTest::cases_ = nullptr;
std::string* DecimalDifferentialTest::failure_ = nullptr;

TEST_F(DecimalDifferentialTest, Add) { check("add"); }
TEST_F(DecimalDifferentialTest, Subtract) { check("sub"); }
TEST_F(DecimalDifferentialTest, Multiply) { check("mul"); }
TEST_F(DecimalDifferentialTest, Divide) { check("div"); }
TEST_F(DecimalDifferentialTest, MultiplyByPowerOf10) { check("pow10"); }
TEST_F(DecimalDifferentialTest, RoundToScale) { check("round"); }
TEST_F(DecimalDifferentialTest, Compare) { check("cmp"); }
TEST_F(DecimalDifferentialTest, ReadText) { check("text"); }

// ---------------------------------------------------------------------------------------------------------
// Hand-picked edge cases.

const std::string k38Nines(38, '9');

// The results depend on what is left after 38 digits. 38 nines plus 0.5 is a tie between 38 nines
// and 10^38: Plain, Bankers and Up give 10^38, Down keeps the nines. For negative values Down
// moves away from zero and Up towards it.
TEST(DecimalTest, ArithmeticEdgeTable) {
    struct Case {
        char op;
        std::string a, b;
        RoundingMode mode;
        // "NaN" stands for a failed operation, since the handler is quiet. At the lowest exponent
        // it depends on the mode: 1e-128 times 0.5 is half a unit, which Plain rounds up to 1e-128
        // and Bankers rounds to the even zero, an underflow.
        std::string expected;
    } cases[] = {
        // Carries at 38 digits.
        {'+', k38Nines, "1", RoundingMode::Plain, "1" + std::string(38, '0')},
        {'+', k38Nines, "0.5", RoundingMode::Plain, "1" + std::string(38, '0')},
        {'+', k38Nines, "0.5", RoundingMode::Bankers, "1" + std::string(38, '0')},
        {'+', k38Nines, "0.5", RoundingMode::Down, k38Nines},
        {'+', k38Nines, "0.5", RoundingMode::Up, "1" + std::string(38, '0')},
        {'+', k38Nines, "0.4", RoundingMode::Plain, k38Nines},
        {'-', "-" + k38Nines, "0.5", RoundingMode::Down, "-1" + std::string(38, '0')},
        {'-', "-" + k38Nines, "0.5", RoundingMode::Up, "-" + k38Nines},
        // Two 38-digit mantissas: their sum needs 39 digits (and more than a signed 128-bit integer).
        {'+', k38Nines, k38Nines, RoundingMode::Plain, "2" + std::string(38, '0')},
        {'+', k38Nines, k38Nines, RoundingMode::Down, "1" + std::string(37, '9') + "0"},
        {'+', "-" + k38Nines, "-" + k38Nines, RoundingMode::Plain, "-2" + std::string(38, '0')},
        {'+', "-" + k38Nines, "-" + k38Nines, RoundingMode::Down, "-2" + std::string(38, '0')},
        {'-', k38Nines, "-" + k38Nines, RoundingMode::Bankers, "2" + std::string(38, '0')},
        {'-', "-" + k38Nines, k38Nines, RoundingMode::Up, "-1" + std::string(37, '9') + "0"},
        // Ties at the 39th digit.
        {'+', "1" + std::string(37, '0'), "0.5", RoundingMode::Plain, "1" + std::string(36, '0') + "1"},
        {'+', "1" + std::string(37, '0'), "0.5", RoundingMode::Bankers, "1" + std::string(37, '0')},
        {'+', "1" + std::string(36, '0') + "1", "0.5", RoundingMode::Bankers, "1" + std::string(36, '0') + "2"},
        {'+', "1" + std::string(37, '0'), "0.5", RoundingMode::Down, "1" + std::string(37, '0')},
        {'+', "1" + std::string(37, '0'), "0.5", RoundingMode::Up, "1" + std::string(36, '0') + "1"},
        {'+', "-1" + std::string(37, '0'), "-0.5", RoundingMode::Plain, "-1" + std::string(36, '0') + "1"},
        {'+', "1" + std::string(37, '0'), "0.50000000000000000001", RoundingMode::Bankers,
         "1" + std::string(36, '0') + "1"},
        // A tiny addend far below the last digit only steers the rounding.
        {'+', "1", "1e-100", RoundingMode::Up, "1." + std::string(36, '0') + "1"},
        {'+', "1", "1e-100", RoundingMode::Plain, "1"},
        {'-', "1", "1e-100", RoundingMode::Down, "0." + k38Nines},
        {'-', "1", "1e-100", RoundingMode::Plain, "1"},
        // Cancellation and negative zero.
        {'+', "-1.5", "1.50", RoundingMode::Down, "0"},
        {'-', "0.1", "0.1", RoundingMode::Plain, "0"},
        {'*', "-0", "5", RoundingMode::Plain, "0"},
        {'*', "-2", "0.5", RoundingMode::Plain, "-1"},
        // Products and quotients.
        {'*', k38Nines, k38Nines, RoundingMode::Plain, std::string(37, '9') + "8" + std::string(38, '0')},
        {'*', "1.1", "1.1", RoundingMode::Plain, "1.21"},
        {'/', "1", "3", RoundingMode::Plain, "0." + std::string(38, '3')},
        {'/', "2", "3", RoundingMode::Plain, "0." + std::string(37, '6') + "7"},
        {'/', "2", "3", RoundingMode::Down, "0." + std::string(38, '6')},
        {'/', "-2", "3", RoundingMode::Down, "-0." + std::string(37, '6') + "7"},
        {'/', "1", "4", RoundingMode::Plain, "0.25"},
        {'/', "-10", "4", RoundingMode::Plain, "-2.5"},
        {'/', "1e127", "1e-128", RoundingMode::Plain, "NaN"},
        // Largest and smallest exponents.
        {'*', k38Nines + "e127", "1", RoundingMode::Plain, k38Nines + std::string(127, '0')},
        {'+', k38Nines + "e127", "1e127", RoundingMode::Plain, "NaN"},
        {'*', "1e127", "10", RoundingMode::Plain, "1" + std::string(128, '0')},
        {'*', "1e-128", "1", RoundingMode::Plain, "0." + std::string(127, '0') + "1"},
        {'*', "1e-128", "0.1", RoundingMode::Plain, "NaN"},
        {'*', "1e-128", "0.1", RoundingMode::Up, "0." + std::string(127, '0') + "1"},
        {'*', "1e-128", "0.5", RoundingMode::Plain, "0." + std::string(127, '0') + "1"},
        {'*', "1e-128", "0.5", RoundingMode::Bankers, "NaN"},
        {'/', "1", "0", RoundingMode::Plain, "NaN"},
        {'/', "0", "0", RoundingMode::Plain, "NaN"},
        {'/', "0", "7", RoundingMode::Plain, "0"},
    };
    for (const auto& c : cases) {
        const Decimal a = Decimal::fromString(c.a), b = Decimal::fromString(c.b);
        // A NaN operand would make the result NaN for the wrong reason, so the table's own texts
        // are checked first.
        ASSERT_FALSE(a.isNaN() || b.isNaN()) << c.a << " " << c.b;
        const DecimalHandler h = quiet(c.mode);
        // Any operator character other than the first three divides.
        const Decimal r = c.op == '+'   ? a.adding(b, &h)
                          : c.op == '-' ? a.subtracting(b, &h)
                          : c.op == '*' ? a.multiplying(b, &h)
                                        : a.dividing(b, &h);
        EXPECT_EQ(r.toString(), c.expected) << c.a << " " << c.op << " " << c.b << " " << modeName(c.mode);
        // A zero result must carry no sign, even from -0 times 5. The text alone could not show
        // it, as zero is written without a sign.
        EXPECT_FALSE(r.isNegative() && r.isZero());
    }
}

// Plain sends ties away from zero, Bankers sends them to the even digit, Down goes towards minus
// infinity and Up towards plus infinity. So -2.5 at scale 0 gives -3, -2, -3 and -2 in that order.
TEST(DecimalTest, RoundingHalfwayCasesOfEachMode) {
    struct Case {
        const char* value;
        // Digits kept after the point. A negative scale keeps fewer whole places: 1250 at scale -2
        // becomes 1300 with Plain and 1200 with Bankers, as 12 is even.
        int scale;
        const char* plain;
        const char* down;
        const char* up;
        // Only an exact tie looks at the even digit. 0.125 gives 0.12 and 0.115 also gives 0.12,
        // but 1.2500001 lies above the tie and gives 1.3.
        const char* bankers;
    } cases[] = {
        {"1.5", 0, "2", "1", "2", "2"},
        {"2.5", 0, "3", "2", "3", "2"},
        {"-2.5", 0, "-3", "-3", "-2", "-2"},
        {"-1.25", 1, "-1.3", "-1.3", "-1.2", "-1.2"},
        {"1.35", 1, "1.4", "1.3", "1.4", "1.4"},
        {"0.125", 2, "0.13", "0.12", "0.13", "0.12"},
        {"0.115", 2, "0.12", "0.11", "0.12", "0.12"},
        {"1.2500001", 1, "1.3", "1.2", "1.3", "1.3"},
        {"-0.004", 2, "0", "-0.01", "0", "0"},
        {"1250", -2, "1300", "1200", "1300", "1200"},
        {"9.995", 2, "10", "9.99", "10", "10"},
        {"1.23", 5, "1.23", "1.23", "1.23", "1.23"},
    };
    for (const auto& c : cases) {
        const Decimal v = D(c.value);
        EXPECT_EQ(v.rounding(c.scale, RoundingMode::Plain).toString(), c.plain) << c.value;
        EXPECT_EQ(v.rounding(c.scale, RoundingMode::Down).toString(), c.down) << c.value;
        EXPECT_EQ(v.rounding(c.scale, RoundingMode::Up).toString(), c.up) << c.value;
        EXPECT_EQ(v.rounding(c.scale, RoundingMode::Bankers).toString(), c.bankers) << c.value;
    }
    // There is nothing to round in NaN, so it passes through unchanged.
    EXPECT_TRUE(Decimal::notANumber().rounding(2, RoundingMode::Plain).isNaN());
}

TEST(DecimalTest, HandlerConditions) {
    const DecimalHandler quietPlain = quiet(RoundingMode::Plain);
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. Each one takes
        // the handler as a parameter, so the same operation can run quietly and with the default.
        Decimal (*run)(const DecimalHandler*);
        DecimalCondition condition;
    } cases[] = {
        {"divide by zero", [](const DecimalHandler* h) { return D("1").dividing(D("0"), h); },
         DecimalCondition::DivideByZero},
        {"overflow", [](const DecimalHandler* h) { return D("1e127").multiplying(D("1e127"), h); },
         DecimalCondition::Overflow},
        {"power overflow", [](const DecimalHandler* h) { return D("1").multiplyingByPowerOf10(200, h); },
         DecimalCondition::Overflow},
        {"underflow", [](const DecimalHandler* h) { return D("1e-100").multiplying(D("1e-100"), h); },
         DecimalCondition::Underflow},
        {"power underflow", [](const DecimalHandler* h) { return D("5").multiplyingByPowerOf10(-1000, h); },
         DecimalCondition::Underflow},
    };
    for (const auto& c : cases) {
        // The same failure without raising must give NaN.
        EXPECT_TRUE(c.run(&quietPlain).isNaN()) << c.name;
        try {
            c.run(nullptr);  // the default handler raises on these
            // Reached only when no exception was thrown; without it a missing exception would go
            // unnoticed.
            ADD_FAILURE() << c.name << " did not raise";
        } catch (const DecimalException& e) {
            EXPECT_EQ(e.condition(), c.condition) << c.name;
        }
    }
    // Loss of precision gives the rounded value, and raises only when asked.
    EXPECT_EQ((D("1") / D("3")).toString(), "0." + std::string(38, '3'));
    // Despite the Plain mode, this handler refuses any result that had to be rounded.
    const DecimalHandler exact = raising(RoundingMode::Plain);
    // 1 / 3 has no end and loses digits, while 1 / 4 is exactly 0.25 and must not raise.
    EXPECT_THROW(D("1").dividing(D("3"), &exact), DecimalException);
    EXPECT_NO_THROW(D("1").dividing(D("4"), &exact));
    try {
        (void)(D("1").dividing(D("0")));
    } catch (const DecimalException& e) {
        EXPECT_STREQ(e.what(), "Decimal division by zero");
    }
    // NaN operands give NaN without a condition.
    EXPECT_TRUE(Decimal::notANumber().dividing(D("0"), &exact).isNaN());
    // The operators take no handler, so these run with the default one and would throw if NaN
    // counted as a failure.
    EXPECT_TRUE((Decimal::notANumber() + D("1")).isNaN());
    EXPECT_TRUE((D("1") * Decimal::notANumber()).isNaN());
    EXPECT_TRUE(Decimal::notANumber().multiplyingByPowerOf10(3).isNaN());
}

TEST(DecimalTest, HandlerScaleRoundsEveryResult) {
    // Service amounts and quantities: plain rounding to 7 fraction digits, nothing raises.
    const DecimalHandler amounts(RoundingMode::Plain, 7, false, false, false, false);
    // Seven places cut 1.123456789 after 1.1234567, and the remaining 89 rounds the last digit up
    // to 8.
    EXPECT_EQ(D("1.123456789").rounding(amounts).toString(), "1.1234568");
    // Multiplying by 1 leaves the value alone, so the change can come only from the handler's
    // scale.
    EXPECT_EQ(D("1.123456789").multiplying(D("1"), &amounts).toString(), "1.1234568");
    EXPECT_EQ(D("1").dividing(D("3"), &amounts).toString(), "0.3333333");
    // The exact sum 1.00000004 has its only small digit in the eighth place, so it rounds to
    // 1.0000000 and is written as 1.
    EXPECT_EQ(D("0.00000004").adding(D("1"), &amounts).toString(), "1");
    EXPECT_EQ(D("2").dividing(D("0"), &amounts).toString(), "NaN");
    // A default-constructed handler has no scale, so rounding with it leaves 5 as it is.
    EXPECT_EQ(D("5").rounding(DecimalHandler()).toString(), "5");
    // Banker's sums rounded to two places at the end.
    const DecimalHandler bankers(RoundingMode::Bankers, std::nullopt, false, false, false, false);
    // The sum is exactly 0.115, a tie whose kept digit 1 is odd, so it goes up to 0.12. The next
    // check reaches the same text from 0.125 by going down to the even 2.
    EXPECT_EQ(D("0.105").adding(D("0.01"), &bankers).rounding(2, RoundingMode::Bankers).toString(), "0.12");
    EXPECT_EQ(D("0.125").rounding(2, RoundingMode::Bankers).toString(), "0.12");

    // The default lets rounding pass silently but raises on the three conditions that leave no
    // usable number.
    const DecimalHandler& d = DecimalHandler::defaultHandler();
    EXPECT_EQ(d.roundingMode(), RoundingMode::Plain);
    EXPECT_FALSE(d.scale().has_value());
    EXPECT_FALSE(d.raises(DecimalCondition::LossOfPrecision));
    EXPECT_TRUE(d.raises(DecimalCondition::Overflow));
    EXPECT_TRUE(d.raises(DecimalCondition::Underflow));
    EXPECT_TRUE(d.raises(DecimalCondition::DivideByZero));
}

TEST(DecimalTest, PowerOfTenNegateAndCompare) {
    EXPECT_EQ(D("12345").multiplyingByPowerOf10(-2).toString(), "123.45");
    EXPECT_EQ(D("1.5").multiplyingByPowerOf10(3).toString(), "1500");
    // 123e-130 is 1.23e-128. The exponent cannot go below -128, so the last two digits are rounded
    // away and 1e-128 remains, which is not an underflow.
    EXPECT_EQ(D("123").multiplyingByPowerOf10(-130).toString(), "0." + std::string(127, '0') + "1");
    EXPECT_EQ(D("-0.01").negated().toString(), "0.01");
    EXPECT_EQ(D("0").negated().toString(), "0");
    // Negating zero must not produce a signed zero, and the text check above could not tell.
    EXPECT_FALSE(D("0").negated().isNegative());
    EXPECT_TRUE((-D("3")).isNegative());

    struct Case {
        const char* a;
        const char* b;
        // The expected sign of comparing a with b: -1, 0 or 1.
        int order;
    } cases[] = {
        {"2.50", "2", 1},      {"2.00", "2", 0},       {"-0", "0", 0},          {"-1", "0", -1},
        {"-1", "-2", 1},       {"0.1", "0.10000", 0},  {"1e127", "1e-128", 1},  {"-1e127", "-1e126", -1},
        {"123e2", "12300", 0}, {"12299.9", "123e2", -1}, {"1", "1.0000000000000000000000000000000000001", -1},
        // Either side of the widest coefficient held in place (2^55 - 1), and the exponent -128.
        {"36028797018963968", "36028797018963967", 1},   {"-36028797018963968", "-36028797018963969", 1},
        {"36028797018963968", "360287970189639.68e2", 0}, {"-360287970189639.69", "-36028797018963969e-2", 0},
        {"10e-128", "1e-127", 0},                        {"1e-128", "2e-128", -1},
    };
    for (const auto& c : cases) {
        const auto order = D(c.a).compare(D(c.b));
        EXPECT_EQ(order < 0 ? -1 : order > 0 ? 1 : 0, c.order) << c.a << " vs " << c.b;
        // Equality has to agree with compare(), and so has to ignore the exponent: 2.00 equals 2.
        EXPECT_EQ(D(c.a) == D(c.b), c.order == 0) << c.a << " vs " << c.b;
        // Equal values must have equal hashes whatever their exponent or storage form, or lookups
        // in hashed containers would miss them. Unequal values are not checked, as their hashes
        // may collide.
        if (c.order == 0) {
            EXPECT_EQ(D(c.a).hash(), D(c.b).hash()) << c.a;
        }
    }
    // NaN orders before every number and the same as itself.
    const Decimal nan = Decimal::notANumber();
    // Unlike a floating-point NaN, this one has a place in the order, below the lowest numbers,
    // which keeps sorting and searching well defined.
    EXPECT_TRUE(nan < D("-1e127"));
    EXPECT_TRUE(D("0") > nan);
    EXPECT_TRUE(nan == Decimal::notANumber());
    EXPECT_FALSE(nan == D("0"));
    EXPECT_EQ(Decimal::fromInt64(5).hash(), D("5.000").hash());
}

// ---------------------------------------------------------------------------------------------------------
// POSIX text both ways and the other conversions.

TEST(DecimalTest, ReadsAndWritesPosixText) {
    // Longer input is rounded to 38 digits with ties away from zero. At the edges, 5e-129 is half
    // of the smallest unit and rounds up to 1e-128, whereas 1e-129 rounds to nothing and is NaN.
    // 1e164 fits as 10^37 times 10^127, but 1e165 would need a 39th digit.
    struct Case {
        const char* in;
        std::string out;
    } cases[] = {
        {"12.5", "12.5"},
        {"12.50", "12.5"},
        {"0.6", "0.6"},
        {"2.00", "2"},
        {"-0", "0"},
        {"-0.000", "0"},
        {"+7", "7"},
        {"-3", "-3"},
        {"1e-5", "0.00001"},
        {"1E20", "100000000000000000000"},
        {"1.5e+3", "1500"},
        {"-2.5E-1", "-0.25"},
        {".5", "0.5"},
        {"5.", "5"},
        {"-.5e1", "-5"},
        {"000123.4500", "123.45"},
        {"100", "100"},
        {"0.0001e4", "1"},
        {"123456789012345678901234567890123456789", "123456789012345678901234567890123456790"},
        {"1.00000000000000000000000000000000000005", "1.0000000000000000000000000000000000001"},
        {"1.000000000000000000000000000000000000049999", "1"},
        {"0.000000000000000000000000000000000000000000000000000000000000000000000000000000000001"
         "234567890123456789012345678901234567890123456789",
         "0.000000000000000000000000000000000000000000000000000000000000000000000000000000000001"
         "2345678901234567890123456789012345679"},
        {"99999999999999999999999999999999999999999999999999999999999999999999999999999999", "1" + std::string(80, '0')},
        {"1e-128", "0." + std::string(127, '0') + "1"},
        {"5e-129", "0." + std::string(127, '0') + "1"},
        {"1e164", "1" + std::string(164, '0')},
        {"0e999999999999999999999", "0"},
        // Not numbers.
        {"", "NaN"},
        {"1.2.3", "NaN"},
        {" 1", "NaN"},
        {"1 ", "NaN"},
        {"1e", "NaN"},
        {"1e+", "NaN"},
        {"e5", "NaN"},
        {".", "NaN"},
        {"-", "NaN"},
        {"+-1", "NaN"},
        {"1,5", "NaN"},
        {"abc", "NaN"},
        {"NaN", "NaN"},
        {"0x10", "NaN"},
        {"1e5.5", "NaN"},
        {"1e165", "NaN"},
        {"1e-129", "NaN"},
        {"1e99999999999999999999", "NaN"},
    };
    for (const auto& c : cases) {
        const Decimal d = Decimal::fromString(c.in);
        EXPECT_EQ(d.toString(), c.out) << '"' << c.in << '"';
        if (!d.isNaN()) {
            // Writing and reading again must give an equal value. The exponent may differ, since
            // 2.00 is written as 2 and equality does not look at it.
            EXPECT_EQ(Decimal::fromString(d.toString()), d) << c.in;
        }
    }
    // Reading drops the sign of a zero, so no negative zero enters through text.
    EXPECT_FALSE(D("-0").isNegative());
    EXPECT_TRUE(D("-0").isZero());
    EXPECT_TRUE(D("x").isNaN());
}

TEST(DecimalTest, WritesPartsAsPlainText) {
    struct Case {
        // Unsigned and 128 bits wide, so it can hold more than 38 digits. 2^127 has 39 digits
        // ending in 728 and comes out rounded, ending in 730.
        unsigned __int128 mantissa;
        // May lie outside the range that can be stored. 1 with exponent 128 still fits as 10 with
        // exponent 127, but 1 with exponent 200 cannot be shifted far enough and gives NaN.
        int exponent;
        // The sign is given apart from the mantissa and is ignored for zero.
        bool negative;
        std::string out;
    } cases[] = {
        {1, -5, false, "0.00001"},
        {1, 20, false, "100000000000000000000"},
        {123, -2, true, "-1.23"},
        {0, 5, true, "0"},
        {120, -1, false, "12"},
        {1200, -2, true, "-12"},
        {1005, -2, false, "10.05"},
        {static_cast<unsigned __int128>(1) << 127, 0, false, "170141183460469231731687303715884105730"},
        {1, 128, false, "1" + std::string(128, '0')},
        {1, 200, false, "NaN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decimal::fromParts(c.mantissa, c.exponent, c.negative).toString(), c.out) << c.out;
}

TEST(DecimalTest, ConvertsIntegersAndDoubles) {
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    // The smallest value matters because its magnitude, 2^63, has no positive counterpart in 64
    // signed bits; code that simply negates it would overflow.
    for (std::int64_t v : {std::int64_t{0}, std::int64_t{1}, std::int64_t{-1}, std::int64_t{1234567890123}, kMin, kMax}) {
        EXPECT_EQ(Decimal::fromInt64(v).toInt64(), v);
        EXPECT_EQ(Decimal::fromInt64(v).toString(), std::to_string(v));
    }
    struct IntCase {
        const char* in;
        // The fraction is cut off towards zero, so -12.9 gives -12. Values out of range stop at
        // the nearest limit, and NaN gives 0.
        std::int64_t out;
    } ints[] = {
        {"12.9", 12},   {"-12.9", -12}, {"1e30", kMax},    {"-1e30", kMin},
        {"NaN", 0},     {"0.5", 0},     {"1e-100", 0},     {"9223372036854775807.5", kMax},
        {"-9223372036854775808", kMin}, {"42e2", 4200},
    };
    for (const auto& c : ints) EXPECT_EQ(D(c.in).toInt64(), c.out) << c.in;

    struct DoubleCase {
        // The conversion goes by a short decimal form and not by the exact binary value: 0.1 reads
        // as 0.1, and a third gives sixteen digits. Infinities and values beyond the largest
        // exponent become NaN.
        double in;
        const char* out;
    } doubles[] = {
        {0.1, "0.1"},     {1e20, "100000000000000000000"}, {-2.5, "-2.5"},       {0.0, "0"},
        {-0.0, "0"},      {123.456, "123.456"},            {1.0 / 3, "0.3333333333333333"},
        {NAN, "NaN"},     {INFINITY, "NaN"},               {1.7976931348623157e308, "NaN"},
    };
    for (const auto& c : doubles) EXPECT_EQ(Decimal::fromDouble(c.in).toString(), c.out) << c.in;

    // Exact equality is meant here: the result must be the same double that the compiler makes of
    // the literal.
    EXPECT_EQ(D("0.1").toDouble(), 0.1);
    EXPECT_EQ(D("-123.456").toDouble(), -123.456);
    EXPECT_EQ(D("1e127").toDouble(), 1e127);
    EXPECT_EQ(D("0").toDouble(), 0.0);
    // A floating-point NaN is unequal to itself, so it can only be recognised with isnan().
    EXPECT_TRUE(std::isnan(Decimal::notANumber().toDouble()));
}

TEST(DecimalTest, KeepsTheExponentOfSums) {
    // Amounts of one currency keep their two places; the text drops the trailing zeros.
    Decimal sum;
    // The total starts as zero with no places and takes on the two places of the amounts. The
    // exact sum is 108.00.
    for (const char* amount : {"10.25", "-3.10", "0.85", "100.00"}) sum += D(amount);
    EXPECT_EQ(sum.toString(), "108");
    EXPECT_EQ(sum.exponent(), -2);
    // 10800 with exponent -2 shows that the zeros are still stored although the text is 108. The
    // cast gives a type the test library can print.
    EXPECT_EQ(static_cast<std::uint64_t>(sum.mantissa()), 10800u);
    // The in-place total agrees with adding on every path: same and opposite signs, a change of sign,
    // a carry past 38 digits, other exponents and NaN.
    const char* pairs[][2] = {
        {"1.00", "2.00"},  {"1.00", "-3.00"}, {"-1.00", "1.00"}, {"-1.00", "-2.50"}, {"-5.00", "3.00"},
        {"0", "1.25"},     {"1.5", "0.25"},   {"NaN", "1"},      {"1", "NaN"},
        {"99999999999999999999999999999999999999", "1"},
        {"99999999999999999999999999999999999999", "99999999999999999999999999999999999999"},
        {"-99999999999999999999999999999999999999", "-99999999999999999999999999999999999999"},
    };
    for (const auto& [x, y] : pairs) {
        Decimal total = D(x);
        total += D(y);
        // adding() is the reference here, so the check shows agreement between the two ways and
        // relies on other tests for the value itself.
        EXPECT_EQ(total.toString(), D(x).adding(D(y)).toString()) << x << " + " << y;
        EXPECT_FALSE(total.isZero() && total.isNegative());
    }
    // The same sum in doubles gives 0.6000000000000001.
    EXPECT_EQ((D("0.10") + D("0.20") + D("0.30")).toString(), "0.6");
    EXPECT_EQ((D("10") + D("-0.5")).toString(), "9.5");
    // The exact sum is 1 followed by 37 nines and an 8, which is 39 digits. Dropping the 8 rounds
    // it up to 2 times 10^38.
    EXPECT_EQ((D(k38Nines.c_str()) + D(k38Nines.c_str())).toString(), "2" + std::string(38, '0'));
}

TEST(DecimalTest, KeepsTheExponentOfExactQuotients) {
    // An exact quotient has the dividend's exponent less the divisor's, or the lowest that holds it; a
    // divisor of 1, 10, 0.1 ... only moves the exponent.
    const struct {
        const char *a, *b;
        // The magnitude only; the sign of a quotient is checked through the text.
        std::uint64_t mantissa;
        // 12.50 / 10 keeps exponent -2 with 125, but 12.50 / 1e1 gives -2 - 1 = -3 with 1250. 1 /
        // 8 does not come out at exponent 0 and goes down to -3, where 125 holds it exactly.
        int exponent;
        // Null where the text is not compared. 1e127 / 0.1 would have exponent 128, one too high,
        // so a zero moves into the mantissa and it is stored as 10 with exponent 127.
        const char* text;
    } cases[] = {
        {"12.50", "1", 1250, -2, "12.5"},
        {"12.50", "10", 125, -2, "1.25"},
        {"12.50", "1e1", 1250, -3, "1.25"},
        {"-12.50", "0.01", 1250, 0, "-1250"},
        {"0.07", "-100", 7, -4, "-0.0007"},
        {"2500", "1", 2500, 0, "2500"},
        {"0.00", "1", 0, 0, "0"},
        {"10.50", "2", 525, -2, "5.25"},
        {"1.000", "4", 250, -3, "0.25"},
        {"1", "8", 125, -3, "0.125"},
        {"1e127", "0.1", 10, 127, nullptr},
    };
    for (const auto& c : cases) {
        const Decimal q = D(c.a).dividing(D(c.b));
        EXPECT_EQ(static_cast<std::uint64_t>(q.mantissa()), c.mantissa) << c.a << " / " << c.b;
        EXPECT_EQ(q.exponent(), c.exponent) << c.a << " / " << c.b;
        if (c.text) {
            EXPECT_EQ(q.toString(), c.text) << c.a << " / " << c.b;
        }
    }
    // All 38 digits are in use, so a division that really computed and rescaled could lose one.
    // Moving only the exponent keeps the mantissa untouched.
    const Decimal nines = D(k38Nines.c_str()).dividing(D("0.1"));
    EXPECT_EQ(nines.mantissa(), D(k38Nines.c_str()).mantissa());
    EXPECT_EQ(nines.exponent(), 1);
    // Out of range still underflows or overflows; a handler's scale still rounds.
    const DecimalHandler quiet(RoundingMode::Plain, std::nullopt, false, false, false, false);
    EXPECT_TRUE(D("1e-128").dividing(D("10"), &quiet).isNaN());
    // The exponent would have to be 128, and with 38 digits in use there is no room to move a zero
    // into the mantissa, so this overflows.
    EXPECT_TRUE(D((k38Nines + "e127").c_str()).dividing(D("0.1"), &quiet).isNaN());
    const DecimalHandler sevenPlaces(RoundingMode::Plain, 7, false, false, false, false);
    EXPECT_EQ(D("1.23456789").dividing(D("1"), &sevenPlaces).toString(), "1.2345679");
    // The scale fixes the stored exponent too, not just the text: 1.23456789 becomes 12345679 with
    // exponent -7.
    EXPECT_EQ(D("1.23456789").dividing(D("1"), &sevenPlaces).exponent(), -7);
}

// ---------------------------------------------------------------------------------------------------------
// The compact form: values held in place and values in their own block behave alike.

TEST(DecimalTest, CopiesAndMovesEveryForm) {
    // Callers may hold large arrays of these values, and a new member would enlarge each one; the
    // build stops if the size changes.
    static_assert(sizeof(Decimal) == 8);
    // In place, the edges of the in-place range, wide mantissas, the exponent -128, NaN.
    const char* texts[] = {"0",   "2.50", "-36028797018963968", "36028797018963967", "36028797018963968",
                           "-36028797018963969", "99999999999999999999999999999999999999", "1e-128",
                           "-5e-128", "NaN"};
    for (const char* text : texts) {
        const Decimal original = D(text);
        // Taken before any copying or moving, so later damage to a shared or released value cannot
        // also change what is expected.
        const std::string expected = original.toString();
        Decimal copy(original);
        EXPECT_EQ(copy.toString(), expected) << text;
        EXPECT_EQ(copy.hash(), original.hash()) << text;
        // Pairs each form with each other one, since assignment has to deal with the old content
        // of the target as well as the new content of the source.
        for (const char* other : texts) {
            Decimal target = D(other);
            target = copy;
            EXPECT_EQ(target.toString(), expected) << other << " = " << text;
            Decimal moved = D(other);
            // After this target is in a moved-from state, and the test only assigns to it before
            // reading it again.
            moved = std::move(target);
            EXPECT_EQ(moved.toString(), expected) << other << " = move " << text;
            target = D(other);  // a moved-from value takes a new one
            EXPECT_EQ(target.toString(), D(other).toString());
        }
        // The copy has been the source of many assignments by now, so this also shows that they
        // left it unchanged.
        Decimal moved(std::move(copy));
        EXPECT_EQ(moved.toString(), expected) << text;
        // Assigning a value to itself must not release its content before copying it; going
        // through a reference produces that case.
        auto& self = moved;
        moved = self;
        EXPECT_EQ(moved.toString(), expected) << text;
        std::vector<Decimal> many(50, original);
        // Inserting at the front makes the vector relocate its elements, which exercises moving
        // for each form in a container.
        many.insert(many.begin(), D("1e-128"));
        // Starts at 1 because the inserted value sits at 0.
        for (std::size_t i = 1; i < many.size(); ++i) EXPECT_EQ(many[i].toString(), expected) << text;
    }
    // Sums move across the edge of the in-place range and back.
    Decimal edge = D("36028797018963967");
    edge += D("1");
    EXPECT_EQ(edge.toString(), "36028797018963968");
    edge += D("-1");
    EXPECT_EQ(edge.toString(), "36028797018963967");
    EXPECT_EQ(D("-36028797018963968").adding(D("-1")).toString(), "-36028797018963969");
    EXPECT_EQ(D("-36028797018963969").adding(D("1")).toString(), "-36028797018963968");
    // The mantissa is a magnitude without sign and must be the same number whichever form holds
    // it.
    EXPECT_EQ(D("36028797018963968").mantissa(), static_cast<unsigned __int128>(36028797018963968ULL));
    EXPECT_EQ(D("-7e-128").exponent(), -128);
    EXPECT_TRUE(D("-7e-128").isNegative());
}

TEST(DecimalTest, SumOfASpanAddsOneByOne) {
    // Long runs of two-place amounts with, in some runs, other exponents, wide values, totals that pass
    // 10^38 and round, and NaN; the sum and its exponent are those of += in order.
    struct Run {
        const char* name;
        std::size_t count;
        // With 700, about one value in 700 is replaced, so long uniform runs remain between the
        // exceptions. With 5 hardly any run is left.
        int otherEvery;  // one amount in this many has another form (0: none)
    } runs[] = {{"empty", 0, 0},        {"short", 100, 0},       {"amounts", 5000, 0},
                {"some 3-place", 5000, 700}, {"some wide", 5000, 300}, {"mixed often", 2000, 5}};
    const std::string bigs[] = {"123.456", "-0.001", "36028797018963968.00", "-9e20", "1e-128",
                                "99999999999999999999999999999999999999", "-7.5e30", "0.10"};
    std::mt19937_64 rng(7);
    for (const auto& run : runs) {
        for (int round = 0; round < 4; ++round) {
            std::vector<Decimal> values;
            for (std::size_t i = 0; i < run.count; ++i) {
                // The first test keeps a zero from reaching the remainder, and it also means that
                // uniform runs make no extra draw.
                if (run.otherEvery && rng() % static_cast<std::uint64_t>(run.otherEvery) == 0) {
                    values.push_back(D(bigs[rng() % std::size(bigs)].c_str()));
                } else {
                    // Gives -100000 to 900000 cents, that is -1000.00 to 9000.00. Roughly one in
                    // ten is negative, so signs mix while the total still grows.
                    const auto cents = static_cast<std::int64_t>(rng() % 1'000'001) - 100'000;
                    const auto magnitude = static_cast<unsigned __int128>(std::abs(cents));
                    values.push_back(Decimal::fromParts(magnitude, -2, cents < 0));
                }
            }
            // The last round puts NaN in the middle, from where it must carry through to the end.
            // The empty run has no element to replace and is skipped.
            if (round == 3 && !values.empty()) values[values.size() / 2] = Decimal::notANumber();
            Decimal expected;
            for (const auto& v : values) expected += v;
            // For an empty run this must equal a default-constructed value in both text and
            // exponent.
            const Decimal sum = Decimal::sum(values);
            EXPECT_EQ(sum.toString(), expected.toString()) << run.name << " " << round;
            // Needed beside the text, which would look the same for 5.0 and 5.00.
            EXPECT_EQ(sum.exponent(), expected.exponent()) << run.name << " " << round;
        }
    }
    // Runs of one exponent are added many values at a time: a value of another exponent at the edges of a
    // run of 1024 and of its groups of eight, and in a run's last few values.
    for (std::size_t at : {0, 1, 7, 8, 1023, 1024, 1025, 1031, 1034}) {
        std::vector<Decimal> values;
        for (std::size_t i = 0; i < 1035; ++i)
            values.push_back(Decimal::fromParts(i * 37 % 1000, -2, i % 9 == 0));
        // Three places among values with two: this single value interrupts the run and moves the
        // total from exponent -2 to -3.
        values[at] = D("0.125");
        Decimal expected;
        for (const auto& v : values) expected = expected.adding(v);
        EXPECT_EQ(Decimal::sum(values).toString(), expected.toString()) << at;
        EXPECT_EQ(Decimal::sum(values).exponent(), expected.exponent()) << at;
        // Cutting the list here drops the odd value, leaving a uniform run of exactly this length,
        // and none at all when at is 0.
        values.resize(at);  // (the run ends just before)
        expected = Decimal();
        for (const auto& v : values) expected = expected.adding(v);
        EXPECT_EQ(Decimal::sum(values).toString(), expected.toString()) << at;
    }
    // Totals past 38 digits keep rounding as += does, and overflow raises as += does.
    std::vector<Decimal> large(300, D("99999999999999999999999999999999999.99"));
    // A small amount after the total has grown past its digits can only act through rounding.
    large.push_back(D("0.01"));
    Decimal expected;
    for (const auto& v : large) expected += v;
    EXPECT_EQ(Decimal::sum(large).toString(), expected.toString());
    // The second of these already brings the total past the largest value, so the sum must raise
    // and not return NaN.
    const std::vector<Decimal> huge(200, D((k38Nines + "e127").c_str()));
    try {
        (void)Decimal::sum(huge);
        ADD_FAILURE() << "no overflow";
    } catch (const DecimalException& e) {
        EXPECT_EQ(e.condition(), DecimalCondition::Overflow);
    }
}

TEST(DecimalTest, SumsOfMixedScaleEqualAddingOneByOne) {
    // Runs of amounts with 0, 1, 2 and 5 places (one in four with 3, 4, 6 or 9), and runs that leave the
    // aligned paths: totals whose coefficient passes 2^55 (out of place) and 2^64, exponents more than 18
    // apart, a total that cancels to zero, zeros of any exponent, values wider than 56 bits, sums past
    // 10^38 that round, and NaN. The reference adds one value at a time with adding(); sum and += must give the same
    // value with the same exponent.
    const std::int64_t kPlaces[] = {0, 1, 2, 5, 3, 4, 6, 9};
    // Draws a coefficient below the limit, negative one time in eight. The second half of the
    // table of places is used for one value in four, which breaks up the more usual exponents.
    const auto amount = [&](std::mt19937_64& rng, std::uint64_t limit) {
        const std::int64_t places = kPlaces[rng() % 4 + (rng() % 4 == 0 ? 4 : 0)];
        const auto magnitude = static_cast<unsigned __int128>(rng() % limit);
        return Decimal::fromParts(magnitude, -places, rng() % 8 == 0);
    };
    const std::string others[] = {"1e-40",  "-3e20",  "0e-9", "0.000", "12345678901234567890.5",
                                  "-36028797018963968", "99999999999999999999999999999999999999",
                                  "7.5e-127", "1e100"};
    struct Run {
        const char* name;
        std::size_t count;
        // Exclusive. With a limit of 3 about a third of the values are zero, each still with its
        // own exponent, so the rule for the exponent of a zero is used often.
        std::uint64_t limit;  // coefficients below this
        int otherEvery;       // one value in this many from `others` (0: none)
    } runs[] = {{"amounts", 3000, 550'000, 0},
                {"past 2^64", 3000, 1ULL << 54, 0},
                {"with others", 3000, 550'000, 97},
                {"others often", 1000, 1ULL << 40, 4},
                {"small", 3000, 3, 0}};  // many zeros, and totals that come back to zero
    std::mt19937_64 rng(11);
    for (const auto& run : runs) {
        for (int round = 0; round < 3; ++round) {
            std::vector<Decimal> values;
            for (std::size_t i = 0; i < run.count; ++i) {
                if (run.otherEvery && rng() % static_cast<std::uint64_t>(run.otherEvery) == 0)
                    values.push_back(D(others[rng() % std::size(others)].c_str()));
                else
                    values.push_back(amount(rng, run.limit));
            }
            // The same leading values are added up first, so inserting their negated total brings
            // the running sum to exactly zero at that point, even if it had been rounded on the
            // way.
            if (round == 1) {  // a run that cancels to zero in the middle, then goes on
                const std::size_t half = values.size() / 2;
                Decimal partial;
                for (std::size_t i = 0; i < half; ++i) partial = partial.adding(values[i]);
                values.insert(values.begin() + static_cast<std::ptrdiff_t>(half), partial.negated());
            }
            if (round == 2) values[values.size() / 3] = Decimal::notANumber();
            // Three totals over the same values in the same order: adding() is the reference, and
            // += and sum() are held against it. The order must match because rounding makes a sum
            // depend on it.
            Decimal expected;
            for (const auto& v : values) expected = expected.adding(v);
            Decimal inPlace;
            for (const auto& v : values) inPlace += v;
            const Decimal sum = Decimal::sum(values);
            EXPECT_EQ(sum.toString(), expected.toString()) << run.name << " " << round;
            EXPECT_EQ(sum.exponent(), expected.exponent()) << run.name << " " << round;
            EXPECT_EQ(inPlace.toString(), expected.toString()) << run.name << " " << round;
            EXPECT_EQ(inPlace.exponent(), expected.exponent()) << run.name << " " << round;
        }
    }
    // Pairs at the edges of the aligned path: exponents 18 and 19 apart, the in-place limits, a change
    // of sign, cancelling at different exponents (zero with exponent 0) and at the same (kept).
    const char* pairs[][2] = {{"1.5", "2.25"},   {"2.25", "1.5"},   {"1e-18", "1"},  {"1e-19", "1"},
                              {"1", "1e-19"},    {"0.5", "-0.50"},  {"0.50", "-0.50"}, {"0.00", "1.5"},
                              {"1.5", "0.000"},  {"-1.5", "0.25"},
                              {"36028797018963.967", "0.001"}, {"-3602879701896396.8", "-0.01"},
                              {"3602879701896396.7", "0.01"},  {"-36028797018963968", "0.5"},
                              {"360287970.18963967", "0.00001"}, {"-360287970.18963968", "0.00001"},
                              {"1.00000", "1e13"}, {"1.00000", "1e14"}, {"-1.00000", "1e-6"},
                              {"0.00001", "-1e-5"}, {"0.00002", "-1e-5"}, {"0.00000", "3e2"},
                              {"1", "0e-30"}, {"1.5", "12345678901234567890.5"}, {"1.50", "NaN"},
                              {"NaN", "1.5"}, {"0.0000001", "2"}, {"1e-9", "-0.000000001"}};
    for (const auto& [x, y] : pairs) {
        Decimal total = D(x);
        total += D(y);
        const Decimal expected = D(x).adding(D(y));
        EXPECT_EQ(total.toString(), expected.toString()) << x << " + " << y;
        EXPECT_EQ(total.exponent(), expected.exponent()) << x << " + " << y;
        // The same pair goes through sum() as a two-element array, since it has its own way
        // through the values.
        const Decimal both[] = {D(x), D(y)};
        EXPECT_EQ(Decimal::sum(both).toString(), expected.toString()) << x << " + " << y;
        EXPECT_EQ(Decimal::sum(both).exponent(), expected.exponent()) << x << " + " << y;
    }
    // Totals at each exponent that += aligns to without a call, and one beside them, with values that land on
    // the edges of that path (both scaled to the total's places): zero totals, sums that change sign, sums that
    // cancel at the same and at another exponent, sums past the in-place range either way, values 18 and 19
    // places above, below, zeros, wide values and NaN.
    const char* shapes[][2] = {{"1", "2"},     {"7", "-7"},   {"10", "-1e1"}, {"-300", "3e2"}, {"0", "5"},
                               {"0", "0"},     {"0", "1e1"},  {"1", "1e18"},  {"-1", "1e19"},  {"1", "1e-1"},
                               {"5", "0e9"},   {"5", "0e-3"}, {"1", "12345678901234567890"},     {"1", "NaN"},
                               {"36028797018963967", "1"},    {"-36028797018963968", "-1"},
                               {"36028797018963967", "-1e1"}, {"3602879701896396", "1e1"},
                               {"1", "-3"},   {"-1", "3"},   {"-36028797018963968", "1"}, {"5", "-5e1"}};
    // Scaling both operands by the same power runs one table at eight exponents. With places 2,
    // "10" and "-1e1" become 0.10 and -0.1, which cancel although their exponents differ.
    for (int places : {0, 1, 2, 3, 4, 5, 6, 7}) {
        for (const auto& [x, y] : shapes) {
            Decimal total = D(x).multiplyingByPowerOf10(-places);
            const Decimal other = D(y).multiplyingByPowerOf10(-places);
            // Must be computed before the next line, which overwrites the total.
            const Decimal expected = total.adding(other);
            total += other;
            EXPECT_EQ(total.toString(), expected.toString()) << x << "e-" << places << " + " << y << "e-" << places;
            EXPECT_EQ(total.exponent(), expected.exponent()) << x << "e-" << places << " + " << y << "e-" << places;
        }
    }
    // A block of small values of mixed exponents that brings the total to zero on its way: from there the
    // total takes the next value's exponent, as adding one by one does; and one that only comes near.
    const char* crossings[][3] = {{"1.00000", "-1", "0.25"},      {"-1.00000", "1", "-0.25"},
                                  {"1.00000", "-1.00000", "0.5"}, {"2.00000", "-1", "0.1"},
                                  {"1.00000", "-1.00001", "0.25"}};
    for (const auto& [first, meet, rest] : crossings) {
        // The first two values bring the total to zero or near it. Resizing then appends 298
        // copies of the third, enough for the rest to be added in blocks.
        std::vector<Decimal> values{D(first), D(meet)};
        values.resize(300, D(rest));
        Decimal expected;
        for (const auto& v : values) expected = expected.adding(v);
        // In the first row 1.00000 - 1 is zero, and the following 0.25 leaves two places. In the
        // row with 2.00000 the total never reaches zero and keeps its five places.
        EXPECT_EQ(Decimal::sum(values).toString(), expected.toString()) << first << " " << meet << " " << rest;
        EXPECT_EQ(Decimal::sum(values).exponent(), expected.exponent()) << first << " " << meet << " " << rest;
    }
    // Blocks whose values lie 0...7 places above the total's are summed 32-bit coefficients at a time: one value
    // at the edges of 32 bits, 0, 7 and 8 places above, among small ones.
    const char* edges[] = {"2147483647", "2147483648", "-2147483648", "-2147483649", "4294967296", "-4294967296"};
    for (const char* edge : edges) {
        // The total has nine places, so these put the value 0, 7 and 8 places above it. At 2
        // places the edge 2147483648 is 21474836.48.
        for (int places : {9, 2, 1}) {
            std::vector<Decimal> values{D("1000.000000000")};
            values.resize(600, D("0.01"));
            // Sits in the middle of 600 values, so small ones surround it and the change to
            // another way of adding happens inside the run.
            values[300] = D(edge).multiplyingByPowerOf10(-places);
            Decimal expected;
            for (const auto& v : values) expected = expected.adding(v);
            EXPECT_EQ(Decimal::sum(values).toString(), expected.toString()) << edge << "e-" << places;
            EXPECT_EQ(Decimal::sum(values).exponent(), expected.exponent()) << edge << "e-" << places;
        }
    }
    // A total held out of place keeps growing exactly, past 64 bits, then rounds as adding() does.
    Decimal wide = D("36028797018963968.5");
    Decimal reference = wide;
    // Two steps in three add the large amount. After 400 steps the coefficient is about 2.6 times
    // 10^21, well past 2^64, yet still exact within 38 digits.
    for (int i = 0; i < 400; ++i) {
        const Decimal step = D(i % 3 ? "98765432109876543.21" : "-1.5");
        wide += step;
        reference = reference.adding(step);
        // Stops at the first difference, because later totals build on this one and would all
        // differ as well.
        ASSERT_EQ(wide.toString(), reference.toString()) << i;
        ASSERT_EQ(wide.exponent(), reference.exponent()) << i;
    }
    // With amounts this large the total soon needs more than 38 digits, so both totals round as
    // they go and must still end up the same.
    const Decimal big = D("99999999999999999999999999999999999.99");
    for (int i = 0; i < 50; ++i) {
        wide += big;
        reference = reference.adding(big);
    }
    EXPECT_EQ(wide.toString(), reference.toString());
    EXPECT_EQ(wide.exponent(), reference.exponent());
    // An overflow raises and leaves the total as it was.
    Decimal top = D((k38Nines + "e127").c_str());
    // The right-hand side is the total itself, so the operation must also cope with reading the
    // object it is about to change.
    EXPECT_THROW(top += top, DecimalException);
    // The result has to be stored only after the overflow check, or the total would be lost when
    // the exception leaves.
    EXPECT_EQ(top.toString(), D((k38Nines + "e127").c_str()).toString());
}

}  // namespace
