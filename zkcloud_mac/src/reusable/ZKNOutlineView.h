#pragma once

#include <cstdint>
#include <memory>

#include "ui/OutlineView.h"

// An outline view that can hide its disclosure triangles: the first column then takes the full width
// without indentation. Main thread only.
class ZKNOutlineView : public ui::OutlineView {
public:
    static std::shared_ptr<ZKNOutlineView> make(ui::Rect frame = {});
    using ui::OutlineView::OutlineView;

    bool outlineCellsHidden() const { return outlineCellsHidden_; }
    void setOutlineCellsHidden(bool hidden) { outlineCellsHidden_ = hidden; }

    ui::Rect frameOfOutlineCellAtRow(std::int64_t row) override;
    ui::Rect frameOfCellAtColumn(std::int64_t column, std::int64_t row) const override;

private:
    bool outlineCellsHidden_ = false;
};
