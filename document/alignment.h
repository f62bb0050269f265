#pragma once

// The rectangle arithmetic of aligning and distributing objects. Vertical modes: 1 top
// edges, 2 centres, 3 bottom edges, 4 heights, 5 distribute; horizontal modes: 1 left
// edges, 2 centres, 3 right edges, 4 widths, 5 distribute; 0 changes nothing. Halves are
// dropped toward zero (div).

#include "foundation/shared_types.h"

#include <vector>

enum TAlignMode : int { al_None = 0, al_Near = 1, al_Centre = 2, al_Far = 3, al_Size = 4, al_Distribute = 5 };

// The rectangle aligned to the reference by modes 1 to 4 (5 leaves it).
TRect AlignedRect(const TRect &own, const TRect &reference, int verticalMode, int horizontalMode);

// How far a block (a group's union) moves to meet the reference by mode 1, 2 or 3 (0 for
// any other mode).
int32_t BlockOffsetVertical(const TRect &block, const TRect &reference, int verticalMode);
int32_t BlockOffsetHorizontal(const TRect &block, const TRect &reference, int horizontalMode);

// One extent along an axis: where it starts and how long it is.
struct TSpan
{
    int32_t Start = 0;
    int32_t Length = 0;
};

// New starts of spans sorted by start, so that the free room between the first start and
// the last end is shared out evenly: each span after the first begins at the end of the one
// before plus free div (count - 1). Empty when there are fewer than two spans or no free room.
std::vector<int32_t> DistributedStarts(const std::vector<TSpan> &sortedSpans);
