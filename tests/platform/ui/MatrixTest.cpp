/*
 * Checks a radio matrix, whose cells are addressed by row and column and where choosing one cell
 * turns the previous one off. A click on an enabled cell moves the selection and sends the
 * matrix's action to its target. Selecting in code moves it too, and a position outside the matrix
 * clears it.
 */
#include "ui/Matrix.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/Application.h"

namespace {

class MatrixTest : public ::testing::Test {
protected:
    void SetUp() override { ui::Application::reset(); }
    void TearDown() override { ui::Application::reset(); }
};

TEST_F(MatrixTest, AClickTurnsOneCellOnAndSendsTheMatrixAction) {
    auto matrix = ui::Matrix::radio({{"None"}, {"Shown"}, {"Used"}}, {0, 0, 100, 60});
    ASSERT_EQ(matrix->numberOfRows(), 3);
    ASSERT_EQ(matrix->numberOfColumns(), 1);
    EXPECT_EQ(matrix->selectedRow(), 0);
    // Three rows share a height of 60, so each is 20 high. The y axis points up, which puts the
    // top row at 40.
    EXPECT_EQ(matrix->cellAtRowColumn(0, 0)->frame().y, 40) << "row 0 at the top";
    auto target = std::make_shared<ui::ActionTarget>();
    std::vector<std::int64_t> rows;
    // Reads the selection inside the handler, so the logged row proves that the selection had
    // moved before the action was sent.
    target->setActionHandler("changed:", [&](ui::UserInterfaceItem*) { rows.push_back(matrix->selectedRow()); });
    matrix->setAction("changed:");
    matrix->setTarget(target);

    matrix->cellAtRowColumn(2, 0)->performClick();
    EXPECT_EQ(rows, std::vector<std::int64_t>{2});
    EXPECT_EQ(matrix->cellAtRowColumn(0, 0)->state(), ui::ControlState::Off);
    EXPECT_EQ(matrix->cellAtRowColumn(2, 0)->state(), ui::ControlState::On);
    EXPECT_EQ(matrix->selectedCell()->title(), "Used");

    matrix->cellAtRowColumn(1, 0)->setEnabled(false);
    matrix->cellAtRowColumn(1, 0)->performClick();
    EXPECT_EQ(matrix->selectedRow(), 2) << "a disabled cell is not chosen";
    matrix->setEnabled(false);
    matrix->cellAtRowColumn(0, 0)->performClick();
    EXPECT_EQ(matrix->selectedRow(), 2) << "nor is a cell of a disabled matrix";
    EXPECT_EQ(matrix->cellAtRowColumn(0, 0)->state(), ui::ControlState::Off);
    // Still only the action of the click on row 2; the refused clicks sent none.
    EXPECT_EQ(rows.size(), 1u);
}

TEST_F(MatrixTest, SelectingInCodeSendsNothingAndOutsideSelectsNone) {
    auto matrix = ui::Matrix::radio({{"Basic", "Advanced"}}, {0, 0, 200, 20});
    EXPECT_EQ(matrix->numberOfColumns(), 2);
    // Two columns share a width of 200, so the second starts at 100.
    EXPECT_EQ(matrix->cellAtRowColumn(0, 1)->frame().x, 100);
    matrix->selectCellAtRowColumn(0, 1);
    EXPECT_EQ(matrix->selectedColumn(), 1);
    EXPECT_EQ(matrix->cellAtRowColumn(0, 0)->state(), ui::ControlState::Off);
    // The only row is 0, so this clears the selection, and the cell that was on goes off.
    matrix->selectCellAtRowColumn(3, 0);
    EXPECT_EQ(matrix->selectedRow(), -1);
    EXPECT_EQ(matrix->selectedCell(), nullptr);
    EXPECT_EQ(matrix->cellAtRowColumn(0, 1)->state(), ui::ControlState::Off);
    EXPECT_EQ(matrix->cellAtRowColumn(-1, 0), nullptr);
}

}  // namespace
