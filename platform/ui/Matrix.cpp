/*
 * Builds a grid of radio buttons and makes them behave as one control. Each cell sends a private
 * action to the matrix, whose handler finds the sender in the grid, moves the selection and then
 * sends the matrix's own action. Selecting from code takes the same path without sending anything.
 */
#include "ui/Matrix.h"

#include <algorithm>

namespace ui {

namespace {
constexpr const char* kCellAction = "matrixCellClicked:";
}

std::shared_ptr<Matrix> Matrix::radio(const std::vector<std::vector<std::string>>& titles, Rect frame) {
    auto matrix = std::make_shared<Matrix>(frame);
    std::size_t columns = 0;
    // The widest row sets the column count, and shorter rows are filled up with untitled cells, so
    // the grid is rectangular: rows of 2 and 1 titles give 2x2.
    for (const auto& row : titles) columns = std::max(columns, row.size());
    if (titles.empty() || columns == 0) return matrix;
    const double width = frame.width / static_cast<double>(columns);
    const double height = frame.height / static_cast<double>(titles.size());
    const auto target = std::static_pointer_cast<ActionTarget>(matrix);
    for (std::size_t r = 0; r < titles.size(); ++r) {
        auto& row = matrix->rows_.emplace_back();
        for (std::size_t c = 0; c < columns; ++c) {
            // Row 0 at the top of the matrix.
            const Rect cellFrame{static_cast<double>(c) * width, frame.height - static_cast<double>(r + 1) * height, width, height};
            // With a height of 60 and three rows, row 0 starts at y = 60 - 20 = 40 and row 2 at 0.
            auto cell = Button::make(c < titles[r].size() ? titles[r][c] : std::string(), cellFrame, ButtonType::Radio);
            cell->setAction(kCellAction);
            cell->setTarget(target);
            matrix->addSubview(cell);
            row.push_back(std::move(cell));
        }
    }
    // The matrix holds this handler, so a strong pointer in it would keep the matrix alive
    // forever. The pointer locked during a click keeps it alive while its action runs.
    std::weak_ptr<Matrix> weak = matrix;
    matrix->setActionHandler(kCellAction, [weak](UserInterfaceItem* sender) {
        if (auto self = weak.lock()) self->cellClicked(sender);
    });
    matrix->selectCellAtRowColumn(0, 0);
    return matrix;
}

std::shared_ptr<Button> Matrix::cellAtRowColumn(std::int64_t row, std::int64_t column) const {
    // Checked before the casts, as a negative index would turn into a huge unsigned one.
    if (row < 0 || column < 0 || row >= numberOfRows() || column >= numberOfColumns()) return nullptr;
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void Matrix::selectCellAtRowColumn(std::int64_t row, std::int64_t column) {
    // Row and column fall back to -1 together, so a half-valid position never remains.
    const bool inside = cellAtRowColumn(row, column) != nullptr;
    selectedRow_ = inside ? row : -1;
    selectedColumn_ = inside ? column : -1;
    // Rewrites the state of all cells, not just the old and new one, which also corrects a state
    // that a button changed by itself.
    for (std::int64_t r = 0; r < numberOfRows(); ++r)
        for (std::int64_t c = 0; c < numberOfColumns(); ++c)
            cellAtRowColumn(r, c)->setState(r == selectedRow_ && c == selectedColumn_ ? ControlState::On : ControlState::Off);
    setNeedsDisplay();
}

void Matrix::cellClicked(UserInterfaceItem* sender) {
    for (std::int64_t r = 0; r < numberOfRows(); ++r)
        for (std::int64_t c = 0; c < numberOfColumns(); ++c)
            if (cellAtRowColumn(r, c).get() == sender) {
                // Applies the old selection again, undoing what the click did to the cell's state,
                // and sends nothing.
                if (!isEnabled()) return selectCellAtRowColumn(selectedRow_, selectedColumn_);
                selectCellAtRowColumn(r, c);
                (void)sendAction();  // a matrix without an action is no error
                return;
            }
}

std::string Matrix::describe() const {
    std::string out = "Matrix " + std::to_string(numberOfRows()) + "x" + std::to_string(numberOfColumns());
    if (!isEnabled()) out += " (disabled)";
    return out;
}

}  // namespace ui
