/*
 * Checks a label view that acts on the text fields among its subviews and can show an image as its
 * own layer. Text is written to every field but read back from the first one. Setting an image
 * swaps in a new layer, which has to take over the old one's place and its sublayers.
 */
#include "reusable/ZKNLabelView.h"

#include <gtest/gtest.h>

#include "ui/TextField.h"

namespace {

TEST(ZKNLabelViewTest, TextInEveryFieldReadFromTheFirst) {
    ZKNLabelView label(ui::Rect{0, 0, 100, 20});
    EXPECT_FALSE(label.stringValue());
    // The image view goes in ahead of the fields, so reading the text has to look past a subview
    // that is not a text field.
    auto image = ui::ImageView::make();
    auto first = ui::TextField::make("a");
    auto second = ui::TextField::make("b");
    label.addSubview(image);
    label.addSubview(first);
    label.addSubview(second);
    EXPECT_EQ(label.stringValue(), "a");
    label.setStringValue("Overdue");
    EXPECT_EQ(first->stringValue(), "Overdue");
    EXPECT_EQ(second->stringValue(), "Overdue");
    // Only the second field is changed, so the two now differ and the next check shows which one
    // the getter reads.
    second->setStringValue("other");
    EXPECT_EQ(label.stringValue(), "Overdue");

    label.setTextColor(ui::Color{1, 0, 0, 1});
    EXPECT_EQ(second->textAttributes().foreground, (ui::Color{1, 0, 0, 1}));
    EXPECT_EQ(label.textColor(), (ui::Color{1, 0, 0, 1}));
    EXPECT_EQ(label.imageView(), image);
}

TEST(ZKNLabelViewTest, ImageBecomesTheLayerStretchedFromItsCentre) {
    auto holder = ui::View::make({0, 0, 200, 100});
    // The holder needs a layer of its own, as the label's layer is later looked up under it.
    holder->setWantsLayer(true);
    auto label = std::make_shared<ZKNLabelView>(ui::Rect{0, 0, 100, 20});
    holder->addSubview(label);
    auto field = ui::TextField::make("x");
    label->addSubview(field);
    EXPECT_FALSE(label->image());

    const ui::Image picture = ui::Image::filled(3, 3, ui::Color{0, 0, 1, 1});
    label->setImage(picture);
    auto layer = label->imageLayer();
    ASSERT_TRUE(layer);
    EXPECT_EQ(label->image(), picture);
    // The rectangle is in unit coordinates. On the 3 x 3 picture 0.5 falls at 1.5, the middle of
    // the centre pixel, so practically a single point is stretched and the edges keep their size.
    EXPECT_EQ(layer->contentsCenter(), (ui::Rect{0.5, 0.5, 0.00001, 0.00001}));
    EXPECT_TRUE(label->wantsLayer());
    EXPECT_EQ(label->layer(), layer);
    EXPECT_EQ(layer->superlayer(), holder->layer()) << "in its place among the layers";
    ASSERT_EQ(layer->sublayers().size(), 1u);
    EXPECT_EQ(layer->sublayers()[0], field->layer()) << "the subviews' layers move over";

    label->setImage(picture);
    EXPECT_EQ(label->imageLayer(), layer) << "the same image keeps the layer";
}

}  // namespace
