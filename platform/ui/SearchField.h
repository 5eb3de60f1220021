#pragma once

#include "ui/TextField.h"

namespace ui {

// A text field for search terms.
class SearchField : public TextField {
public:
    using TextField::TextField;
};

}  // namespace ui
