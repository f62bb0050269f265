/*
 * Walks a segment in whole pixels: the longer axis sets the step count, and a doubled error term,
 * free of fractions, decides when the shorter axis moves.
 */
#include "platform/chart/line_dda.h"

#include <cstdlib>

namespace chart {

void TraceLine(int x1, int y1, int x2, int y2, const std::function<void(int x, int y)> &pixel)
{
    int dx = x2 - x1, dy = y2 - y1;
    const int xStep = dx < 0 ? -1 : 1;
    const int yStep = dy < 0 ? -1 : 1;
    dx = std::abs(dx);
    dy = std::abs(dy);
    int x = x1, y = y1;
    if (dx > dy) {
        // From (0, 0) to (4, 2) the error starts at 0 and the pixels are (0, 0), (1, 0), (2, 1),
        // (3, 1).
        int error = 2 * dy - dx;
        for (int i = 0; i < dx; ++i) {
            pixel(x, y);
            if (error > 0) {
                y += yStep;
                error += 2 * dy - 2 * dx;
            } else {
                error += 2 * dy;
            }
            x += xStep;
        }
    } else {
        // Exact diagonals come here too, and a segment of zero length visits no pixel.
        int error = 2 * dx - dy;
        for (int i = 0; i < dy; ++i) {
            pixel(x, y);
            if (error > 0) {
                x += xStep;
                error += 2 * dx - 2 * dy;
            } else {
                error += 2 * dx;
            }
            y += yStep;
        }
    }
}

} // namespace chart
