/*
 * Checks that a document view inside a clip view works out its own size whatever frame is asked
 * for, and that the size it was made with isn't archived.
 */
#include "reusable/DocumentColorView.h"

#include <gtest/gtest.h>

#include "base/Archiver.h"
#include "base/Unarchiver.h"

namespace {

// The requested frame never applies: the view covers its clip view and keeps at least its initial size.
TEST(DocumentColorViewTest, CoversTheClipViewAndKeepsItsInitialSize) {
    auto clip = ui::View::make({0, 0, 300, 200});
    auto document = DocumentColorView::make({0, 0, 100, 80});
    clip->addSubview(document);
    EXPECT_TRUE(document->isFlipped());
    EXPECT_EQ(document->originalFrame(), (ui::Rect{0, 0, 100, 80}));

    document->setFrame({5, 5, 50, 40});
    // Each dimension is the larger of the clip view's and the initial one: max(300, 100) by
    // max(200, 80). The requested 50 by 40 and its origin are ignored.
    EXPECT_EQ(document->frame(), (ui::Rect{0, 0, 300, 200})) << "grown to the clip view, origin kept";

    clip->setFrame({0, 0, 60, 50});
    document->setFrame({0, 0, 60, 50});
    EXPECT_EQ(document->frame(), (ui::Rect{0, 0, 100, 80})) << "never below the initial size";

    clip->setFrame({0, 0, 90, 120});
    document->setFrame({0, 0, 400, 10});
    // Width and height are decided separately: max(90, 100) = 100 and max(120, 80) = 120.
    EXPECT_EQ(document->frame(), (ui::Rect{0, 0, 100, 120})) << "taller clip view, initial width wider than it";
}

TEST(DocumentColorViewTest, ArchivedInstanceHasNoInitialSize) {
    auto data = base::Archiver::archivedData(base::Value(DocumentColorView::make({0, 0, 100, 80})));
    ASSERT_TRUE(data);
    auto back = base::Unarchiver::unarchivedObjectOfClass<DocumentColorView>(*data);
    ASSERT_TRUE(back && *back);
    EXPECT_EQ((*back)->originalFrame(), ui::Rect{});
    EXPECT_EQ((*back)->className(), "DocumentColorView");
}

}  // namespace
