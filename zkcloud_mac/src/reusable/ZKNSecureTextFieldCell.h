/*
 * A secure text field cell that takes its behaviour from ZKNStyledTextFieldCell.
 */
#pragma once

#include "reusable/ZKNTextFieldCellStyle.h"

class ZKNSecureTextFieldCell : public ZKNStyledTextFieldCell<ui::SecureTextFieldCell> {};
