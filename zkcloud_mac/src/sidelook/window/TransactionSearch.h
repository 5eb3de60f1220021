#pragma once

#include "ui/SearchField.h"

// The companion window's search field; its search action does nothing.
class TransactionSearch : public ui::SearchField {
public:
    using ui::SearchField::SearchField;
    void search() {}
};
