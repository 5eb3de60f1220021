#include "utilities/View+LayerHelp.h"

#include <gtest/gtest.h>

#include "base/Clock.h"
#include "utilities/ZKNDrawing.h"
#include "support/RunLoopPump.h"

namespace {

class ViewLayerHelpTest : public ::testing::Test {
protected:
    void TearDown() override { zktest::pumpPending(); }
    base::Clock::VirtualScope clock;
    std::shared_ptr<ui::View> host = ui::View::make({5, 5, 200, 100});
};

TEST_F(ViewLayerHelpTest, HideAndUnhide) {
    hide(*host);
    EXPECT_TRUE(host->isHidden());
    EXPECT_EQ(host->alphaValue(), 0);
    unhideWithDuration(*host, 1);
    EXPECT_FALSE(host->isHidden());
    EXPECT_EQ(host->alphaValue(), 1);
}

// The new content replaces every subview and fills the bounds, moved by the offset.
TEST_F(ViewLayerHelpTest, FillWithView) {
    host->setBounds({0, 7, 200, 100});
    host->addSubview(ui::View::make({0, 0, 1, 1}));
    host->addSubview(ui::View::make({0, 0, 2, 2}));
    auto content = ui::View::make();
    zknFillWithView(*host, content, 12);
    ASSERT_EQ(host->subviews().size(), 1u);
    EXPECT_EQ(host->subviews()[0], content);
    EXPECT_EQ(content->frame(), (ui::Rect{12, 7, 200, 100}));
    EXPECT_EQ(content->alphaValue(), 1);

    auto revealed = ui::View::make();
    revealed->setHidden(true);
    zknFillWithViewAndReveal(*host, revealed);
    ASSERT_EQ(host->subviews().size(), 1u);
    EXPECT_EQ(revealed->frame(), (ui::Rect{0, 7, 200, 100}));
    EXPECT_FALSE(revealed->isHidden());
    EXPECT_EQ(revealed->alphaValue(), 1);
    EXPECT_EQ(content->superview(), nullptr);
}

// The subviews but the last get their layers back at their own index; the last one's stays where it is.
TEST_F(ViewLayerHelpTest, MatchLayersToSubviewOrder) {
    std::vector<std::shared_ptr<ui::View>> views;
    for (int i = 0; i < 4; ++i) {
        views.push_back(ui::View::make());
        host->addSubview(views.back());
    }
    zknMatchLayersToSubviewOrder(*host);  // no layer: nothing to do
    host->setWantsLayer(true);
    auto layer = host->layer();
    auto layers = [&](std::initializer_list<int> order) {
        std::vector<std::shared_ptr<ui::Layer>> out;
        for (int i : order) out.push_back(views[static_cast<std::size_t>(i)]->layer());
        return out;
    };
    layer->insertSublayer(views[0]->layer(), 3);
    layer->insertSublayer(views[3]->layer(), 0);
    ASSERT_EQ(layer->sublayers(), layers({3, 1, 2, 0}));
    zknMatchLayersToSubviewOrder(*host);
    EXPECT_EQ(layer->sublayers(), layers({0, 1, 2, 3}));

    layer->insertSublayer(views[3]->layer(), 0);
    zknMatchLayersToSubviewOrder(*host);
    EXPECT_EQ(layer->sublayers(), layers({0, 1, 2, 3}));

    // The last subview's layer is not put back.
    views[3]->layer()->removeFromSuperlayer();
    zknMatchLayersToSubviewOrder(*host);
    EXPECT_EQ(layer->sublayers(), layers({0, 1, 2}));

    auto empty = ui::View::make();
    empty->setWantsLayer(true);
    zknMatchLayersToSubviewOrder(*empty);
    EXPECT_TRUE(empty->layer()->sublayers().empty());
}

class StopRecorder : public ui::LayerAnimationDelegate {
public:
    void animationDidStop(const ui::LayerAnimation& animation, bool finished) override {
        stopped.push_back({animation.keyPath, finished});
    }
    std::vector<std::pair<std::string, bool>> stopped;
};

TEST_F(ViewLayerHelpTest, BlurAndDarken) {
    auto delegate = std::make_shared<StopRecorder>();
    blurAndDarken(*host, -2.5, delegate);
    EXPECT_TRUE(host->wantsLayer());
    EXPECT_TRUE(host->layerUsesImageFilters());
    auto layer = host->layer();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->needsDisplayOnBoundsChange());

    ui::LayerFilter clamp{ui::LayerFilter::Kind::AffineClamp, "", {}, {1, 0, 0, 1, 15, 15}};
    EXPECT_EQ(layer->filters(),
              (std::vector<ui::LayerFilter>{
                  clamp,
                  {ui::LayerFilter::Kind::GaussianBlur, "blur", {{"inputRadius", 15}}, {}},
                  {ui::LayerFilter::Kind::ExposureAdjust, "exposure", {{"inputEV", -2.5}}, {}}}));
    const auto* blur = layer->animationForKey("blurAnimation");
    const auto* darken = layer->animationForKey("darkenAnimation");
    ASSERT_TRUE(blur && darken);
    EXPECT_EQ(blur->keyPath, "filters.blur.inputRadius");
    EXPECT_EQ(blur->toValue, 15);
    EXPECT_EQ(blur->delegate, nullptr);
    EXPECT_EQ(darken->keyPath, "filters.exposure.inputEV");
    EXPECT_EQ(darken->fromValue, 0);
    EXPECT_EQ(darken->toValue, -2.5);
    EXPECT_EQ(darken->duration, 0.3);

    base::Clock::advance(0.3);
    EXPECT_EQ(delegate->stopped, (std::vector<std::pair<std::string, bool>>{{"filters.exposure.inputEV", true}}));
    EXPECT_TRUE(layer->animationKeys().empty());
}

// A view that paints its lower half red after turning the context half a circle about its half size.
class TurnedView : public ui::View {
public:
    using View::View;
    void drawRect(ui::GraphicsContext& context, const ui::Rect& r) override {
        rotateAboutCenter(context, r, 180);
        context.fillRect({-r.width / 2, -r.height / 2, r.width, r.height / 2}, {1, 0, 0, 1});
    }
};

// The image shows the drawing (here turned to the upper half) even of a hidden view, which stays hidden
// and without a layer of its own.
TEST_F(ViewLayerHelpTest, ImageRepresentation) {
    auto view = std::make_shared<TurnedView>(ui::Rect{0, 0, 8, 6});
    view->setHidden(true);
    const ui::Image image = imageRepresentation(*view);
    ASSERT_EQ(image.size(), (ui::Size{8, 6}));
    EXPECT_EQ(image.pixel(0, 0), (ui::RGBA{255, 0, 0, 255}));   // top row
    EXPECT_EQ(image.pixel(7, 2), (ui::RGBA{255, 0, 0, 255}));
    EXPECT_EQ(image.pixel(0, 3), (ui::RGBA{0, 0, 0, 0}));       // lower half
    EXPECT_EQ(image.pixel(7, 5), (ui::RGBA{0, 0, 0, 0}));
    EXPECT_TRUE(view->isHidden());
    EXPECT_FALSE(view->wantsLayer());

    view->setHidden(false);
    view->setWantsLayer(true);
    EXPECT_EQ(imageRepresentation(*view), image);
    EXPECT_FALSE(view->isHidden());
    EXPECT_TRUE(view->wantsLayer());
}

}  // namespace
