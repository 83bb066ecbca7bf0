#pragma once

// 1 when the zero-terminated text holds the whole tree of an Advanced Definitions file (the
// root, the twelve paper elements, both dpi elements in each and the three blocks with all
// eight values in each of those), else 0. Values are not range-checked; order, layout and
// extra text do not matter. A text, or an element, too long for the buffers the dialog keeps
// it in fails, so that what passes can always be loaded.
int ValidateDefinitionText(const char* text);
