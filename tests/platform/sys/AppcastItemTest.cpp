/*
 * Checks how an RSS update feed becomes a list of sys::AppcastItem and how the item to offer is
 * chosen from such a list. The feeds are written out as text and go through parseAppcast(), while
 * bestValidUpdate() gets items made by hand, so a parsing fault cannot upset the choice.
 */
#include "sys/AppcastItem.h"

#include <gtest/gtest.h>

#include "base/Files.h"
#include "support/TestHome.h"

namespace {

using sys::AppcastItem;

// Three items go in and two come out, because the middle one has no version. The last has a
// version and a link but no file to download, which makes it information only.
TEST(AppcastItemTest, ReadsItemsInOrderAndLeavesOutThoseWithoutVersion) {
    const std::string feed = R"(<?xml version="1.0"?>
<rss version="2.0"><channel><title>Zelkara</title>
  <item><title>1.1</title><description><![CDATA[<b>New</b>]]></description><link>https://example.com/info</link>
    <releaseNotesLink>https://example.com/notes</releaseNotesLink>
    <enclosure url="https://example.com/z-11.tar.gz" length="123" version="11" displayVersion="1.1"/></item>
  <item><title>no version</title><enclosure url="https://example.com/x.tar.gz"/></item>
  <item><title>info only</title><link>https://example.com/read</link><enclosure version="12"/></item>
</channel></rss>)";
    auto items = AppcastItem::parseAppcast(base::Data::fromString(feed));
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2u);
    const AppcastItem& first = (*items)[0];
    EXPECT_EQ(first.title, "1.1");
    EXPECT_EQ(first.versionString, "11");
    EXPECT_EQ(first.displayVersionString, "1.1");
    EXPECT_EQ(first.itemDescription, "<b>New</b>");
    EXPECT_EQ(first.releaseNotesURL, "https://example.com/notes");
    EXPECT_EQ(first.fileURL, "https://example.com/z-11.tar.gz");
    EXPECT_EQ(first.infoURL, "https://example.com/info");
    EXPECT_EQ(first.contentLength, 123);
    EXPECT_EQ((*items)[1].displayVersionString, "12") << "the version stands in for a missing display version";
    EXPECT_TRUE((*items)[1].isInformationOnly());

    // The tags are never closed, and broken XML fails as a whole instead of giving an empty list.
    EXPECT_FALSE(AppcastItem::parseAppcast(base::Data::fromString("<rss><channel>")));
}

TEST(AppcastItemTest, ExternalEntitiesAreNotRead) {
    const std::string secret = zktest::testHome() + "/secret.txt";
    ASSERT_TRUE(base::Files::writeAtomically(secret, base::Data::fromString("top-secret")));
    // The entity x stands for the content of the file just written. If the parser loaded it, the
    // title would contain that text; the item itself must still be read.
    const std::string feed = "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY x SYSTEM \"file://" + secret +
                             "\">]><rss><channel><item><title>&x;</title><enclosure url=\"https://e.example/a\" version=\"2\"/></item></channel></rss>";
    auto items = AppcastItem::parseAppcast(base::Data::fromString(feed));
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 1u);
    EXPECT_EQ((*items)[0].title.find("top-secret"), std::string::npos);
}

TEST(AppcastItemTest, BestValidUpdateIsTheNewestNewerThanTheHost) {
    auto item = [](std::string version) {
        AppcastItem made;
        made.versionString = std::move(version);
        return made;
    };
    // Versions compare part by part as numbers: 1.10 beats 1.9 because 10 is more than 9, though
    // as text it would sort lower. The newest is put in the middle, so neither the first nor the
    // last item would do.
    const std::vector<AppcastItem> items = {item("1.9"), item("1.10"), item("1.2")};
    ASSERT_TRUE(AppcastItem::bestValidUpdate(items, "1.3"));
    EXPECT_EQ(AppcastItem::bestValidUpdate(items, "1.3")->versionString, "1.10");
    // The host's own version is not an update, and an empty list gives none.
    EXPECT_FALSE(AppcastItem::bestValidUpdate(items, "1.10"));
    EXPECT_FALSE(AppcastItem::bestValidUpdate({}, "1"));
}

}  // namespace
