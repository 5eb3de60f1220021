#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/Button.h"
#include "ui/Control.h"

namespace ui {

// Radio buttons in rows and columns that act as one control: at most one cell is on, a click on a cell
// turns it on and every other cell off, then the matrix sends its own action. Cell (0, 0) is at the top
// left. Main thread.
class Matrix : public Control {
public:
    // One radio cell per title; titles[row][column]. The first cell starts selected.
    static std::shared_ptr<Matrix> radio(const std::vector<std::vector<std::string>>& titles, Rect frame = {});
    using Control::Control;

    std::int64_t numberOfRows() const { return static_cast<std::int64_t>(rows_.size()); }
    std::int64_t numberOfColumns() const { return rows_.empty() ? 0 : static_cast<std::int64_t>(rows_.front().size()); }
    // None outside the grid.
    std::shared_ptr<Button> cellAtRowColumn(std::int64_t row, std::int64_t column) const;
    std::shared_ptr<Button> selectedCell() const { return cellAtRowColumn(selectedRow_, selectedColumn_); }
    // -1 when no cell is selected.
    std::int64_t selectedRow() const { return selectedRow_; }
    std::int64_t selectedColumn() const { return selectedColumn_; }
    // Turns that cell on and the others off; a place outside the grid (-1, -1) selects none. Sends nothing.
    void selectCellAtRowColumn(std::int64_t row, std::int64_t column);

    std::string describe() const override;

private:
    void cellClicked(UserInterfaceItem* sender);

    std::vector<std::vector<std::shared_ptr<Button>>> rows_;
    std::int64_t selectedRow_ = -1;
    std::int64_t selectedColumn_ = -1;
};

}  // namespace ui
