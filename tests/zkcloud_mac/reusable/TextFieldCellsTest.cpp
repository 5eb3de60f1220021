// The rounded text field cells, the framed combo box and date picker, the key-view pop-up button and the
// search field.
#include <gtest/gtest.h>

#include "reusable/ZKNComboBoxCell.h"
#include "reusable/ZKNDatePicker.h"
#include "reusable/ZKNKeyViewPopUpButton.h"
#include "reusable/ZKNSearchField.h"
#include "reusable/ZKNSecureTextFieldCell.h"
#include "reusable/ZKNTextFieldCell.h"
#include "ui/Application.h"
#include "ui/TextView.h"
#include "ui/Window.h"

namespace {

// Typed tests run each body once per cell type, so the plain and the secure cell are held to the
// same drawing and layout.
template <class Cell>
class RoundedTextFieldCellTest : public ::testing::Test {};
using CellTypes = ::testing::Types<ZKNTextFieldCell, ZKNSecureTextFieldCell>;
TYPED_TEST_SUITE(RoundedTextFieldCellTest, CellTypes);

TYPED_TEST(RoundedTextFieldCellTest, ValidationErrorTurnsTheBorderRedAtTheNextDraw) {
    TypeParam cell;
    auto border = [&cell] {
        ui::GraphicsContext context;
        cell.drawWithFrame(context, {0, 0, 200, 30}, nullptr);
        return context.lines().at(0);
    };
    std::string grey = border();
    EXPECT_EQ(grey, "stroke path {0.5, 0.5, 199, 29} #C7C7C7FF width 1");  // inset by half a point
    cell.setValError(true);
    EXPECT_NE(border().find("#D52B1EFF"), std::string::npos);
    cell.setValError(false);
    EXPECT_NE(border().find("#C7C7C7FF"), std::string::npos);
}

TYPED_TEST(RoundedTextFieldCellTest, PlaceholderAndInsets) {
    TypeParam cell;
    cell.setPlaceholderString("Email");
    auto run = cell.placeholderAttributedString()->runs().at(0);
    EXPECT_EQ(run.attributes.font, ui::Font::named("HelveticaNeue-LightItalic", 14));
    EXPECT_EQ(run.attributes.foreground.describe(), "#B8B8B8FF");
    // The origin moves in by 7 but the size shrinks by 12, so 200 by 30 becomes 188 by 18 and the
    // far edges keep a margin of 5.
    EXPECT_EQ(cell.titleRectForBounds({0, 0, 200, 30}), (ui::Rect{7, 7, 188, 18}));
    // The two insets add up: the frame inset by 6 is {6, 6, 188, 18}, and the title rule applied
    // to that gives origin 6 + 7 = 13 and size 176 by 6.
    ui::GraphicsContext context;
    cell.drawInteriorWithFrame(context, {0, 0, 200, 30}, nullptr);
    // The interior (inset 6) holds the placeholder in its own title rectangle.
    EXPECT_EQ(context.lines().at(0).rfind("text \"Email\" {13, 13, 176, 6}", 0), 0u) << context.lines().at(0);

    // The application object is shared, so it is reset before the window is made and again at the
    // end, leaving no window to later tests.
    ui::Application::reset();
    auto window = ui::Window::make("W", {0, 0, 300, 100});
    auto field = ui::View::make({0, 0, 200, 30});
    window->setContentView(field);
    auto editor = ui::TextView::make();
    cell.setStringValue("a@b.c");
    cell.editWithFrame({0, 0, 200, 30}, field.get(), editor);
    EXPECT_EQ(editor->frame(), (ui::Rect{7, 7, 188, 18}));
    EXPECT_EQ(editor->string(), "a@b.c");
    // The same editor is used again with a smaller frame, so its old rectangle must be replaced:
    // 100 - 12 = 88 and 20 - 12 = 8.
    cell.selectWithFrame({0, 0, 100, 20}, field.get(), editor, 0, 1);
    EXPECT_EQ(editor->frame(), (ui::Rect{7, 7, 88, 8}));
    EXPECT_EQ(editor->selectedRange(), (base::TextRange{0, 1}));
    ui::Application::reset();
}

TEST(ZKNComboBoxCellTest, FramedInGreyAfterTheNormalDrawing) {
    ZKNComboBoxCell cell;
    cell.setStringValue("One");
    ui::GraphicsContext context;
    cell.drawWithFrame(context, {0, 0, 120, 24}, nullptr);
    ASSERT_EQ(context.lines().size(), 2u);
    EXPECT_EQ(context.lines()[1], "stroke {0, 0, 120, 24} #808080FF width 1");
}

TEST(ZKNDatePickerTest, LosesItsBezelAndIsFramed) {
    ZKNDatePicker picker({0, 0, 100, 24});
    // No nib is loaded here, so the call that drops the bezel is made by hand before drawing.
    picker.awakeFromNib();
    EXPECT_FALSE(picker.isBezeled());
    ui::GraphicsContext context;
    picker.drawRect(context, {0, 0, 100, 24});
    EXPECT_EQ(context.lines().back(), "stroke {0, 0, 100, 24} #808080FF width 1");
}

TEST(ZKNKeyViewPopUpButtonTest, CanLeaveTheKeyViewLoop) {
    ZKNKeyViewPopUpButton button;
    EXPECT_TRUE(button.acceptsFirstResponder());
    EXPECT_TRUE(button.canBecomeKeyView());
    // One flag governs both answers; if they differed, the button could be skipped by the Tab key
    // yet still take the focus, or the reverse.
    button.setDisableKeyView(true);
    EXPECT_FALSE(button.acceptsFirstResponder());
    EXPECT_FALSE(button.canBecomeKeyView());
}

TEST(ZKNSearchFieldTest, TellsItsDelegateBeforeTakingTheFocus) {
    struct Delegate : ZKNResponderDelegate {
        void didBecomeFirstResponder() override { ++calls; }
        int calls = 0;
    };
    ui::Application::reset();
    auto window = ui::Window::make("W", {0, 0, 300, 100});
    window->setContentView(ui::View::make({0, 0, 300, 100}));
    auto field = std::make_shared<ZKNSearchField>(ui::Rect{0, 0, 200, 24});
    window->contentView()->addSubview(field);
    // The field must take the focus with no delegate set; the later change through the window must
    // then reach the delegate exactly once.
    EXPECT_TRUE(field->becomeFirstResponder());  // without a delegate
    auto delegate = std::make_shared<Delegate>();
    field->setZkDelegate(delegate);
    EXPECT_TRUE(window->makeFirstResponder(field));
    EXPECT_EQ(delegate->calls, 1);
    ui::Application::reset();
}

}  // namespace
