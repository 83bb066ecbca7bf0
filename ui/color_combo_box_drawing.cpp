#include "ui/color_combo_box.h"

// Drawing the rows needs the drawing layer of the dialog library; until it is there the
// rows are not drawn.
void CColorComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
