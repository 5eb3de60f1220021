/*
 * Feeds small HTML texts to a message finder and checks which text it collects, also when the
 * parse fails, when one finder is used twice and when several run at once. The two find() helpers
 * turn the callback into a Found value that the tests compare.
 */
#include "zkw/ZKNHTMLMessageFinder.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// What the callback reported; called stays false if it never ran, which tells silence from a
// failed parse.
struct Found {
    bool called = false;
    bool success = false;
    std::optional<std::string> message;
    std::optional<base::Error> error;
};

// Returns as soon as findMessageWithBlock() does and captures a local by reference, so it relies
// on the callback running before that call returns.
Found find(ZKNHTMLMessageFinder& finder) {
    Found found;
    finder.findMessageWithBlock([&](bool success, std::optional<std::string> message, std::optional<base::Error> error) {
        found = {true, success, std::move(message), std::move(error)};
    });
    return found;
}

Found find(std::string_view html) {
    ZKNHTMLMessageFinder finder(base::Data::fromString(html));
    return find(finder);
}

TEST(ZKNHTMLMessageFinderTest, CollectsHeadingsAndParagraphsOneLineEach) {
    struct Case {
        const char* name;
        const char* html;
        std::optional<std::string> message;
        bool success = true;
    };
    const std::vector<Case> cases = {
        {"heading and two paragraphs",
         "<html><body><h1> Service Unavailable </h1><div>skip</div><p>\n  Try again later.\n</p><p>Code 503</p></body></html>",
         "Service Unavailable\nTry again later.\nCode 503"},
        // The parser closes the heading where the paragraph starts; the stray end tag fails the parse, and
        // what was collected is still reported.
        {"paragraph inside heading", "<h1>Error <p>inside</p> after</h1>", "Error\ninside", false},
        {"nothing to collect", "<html><body><div>plain</div></body></html>", std::nullopt},
        {"white space only adds an empty line", "<p>a</p><p>   </p><p>b</p>", "a\n\nb"},
    };
    for (const auto& c : cases) {
        auto found = find(c.html);
        EXPECT_TRUE(found.called) << c.name;
        EXPECT_EQ(found.success, c.success) << c.name;
        EXPECT_EQ(found.message, c.message) << c.name;
        EXPECT_EQ(found.error.has_value(), !c.success) << c.name;
        if (found.error) {
            EXPECT_EQ(found.error->domain(), "XMLParserErrorDomain") << c.name;
        }
    }
}

// The finder keeps its collected lines between calls, so a second parse of the same data adds to
// them; a fresh message needs a fresh finder.
TEST(ZKNHTMLMessageFinderTest, TheMessageGrowsWithEveryParse) {
    ZKNHTMLMessageFinder finder(base::Data::fromString("<h1>Oops</h1>"));
    EXPECT_EQ(find(finder).message, "Oops");
    EXPECT_EQ(find(finder).message, "Oops\nOops");
}

TEST(ZKNHTMLMessageFinderTest, FindersParseAtTheSameTime) {
    // Each finder keeps its own parse state: a heading of one never opens collection in another.
    std::vector<std::optional<std::string>> messages(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        // Each thread writes only to its own slot and the vector keeps its size, so the slots need
        // no lock. The slot ends up with the result of the last of the 50 rounds.
        threads.emplace_back([&messages, i] {
            const std::string html = i % 2 ? "<h1>Heading</h1><div>outside</div>" : "<div>plain text</div><p>Para</p>";
            for (int round = 0; round < 50; ++round) {
                ZKNHTMLMessageFinder finder(base::Data::fromString(html));
                finder.findMessageWithBlock([&](bool, std::optional<std::string> message, std::optional<base::Error>) {
                    messages[i] = std::move(message);
                });
            }
        });
    }
    // join() must come before the reads below: it makes the threads' writes visible here.
    for (auto& thread : threads) thread.join();
    for (std::size_t i = 0; i < messages.size(); ++i) EXPECT_EQ(messages[i], i % 2 ? "Heading" : "Para") << i;
}

}  // namespace
