#pragma once

// Edit > Align of a layout: what lines up, and the undo step it makes.

#include <cstdint>

class tnewchild;

// With at least two containers selected on the current page, the page aligns them; with
// fewer, the object of the first container edited in place does, when it holds objects of
// its own. The choices are those of the alignment dialog (vertical, horizontal: 0 no
// change, 1 near sides, 2 centres, 3 far sides, 4 extents). One undo step "Align", kept
// when anything moved. False when nothing can align.
bool AlignLayoutSelection(tnewchild &layout, uint8_t vertical, uint8_t horizontal);
