/*
 * Applies the shared border, inset and placeholder to the plain text field.
 */
#pragma once

#include "reusable/ZKNTextFieldCellStyle.h"

class ZKNTextFieldCell : public ZKNStyledTextFieldCell<ui::TextFieldCell> {};
