/*
 * Cuts a polyline into the drawn pieces of a dash pattern by walking its edges and carrying an
 * unfinished dash or gap over each corner.
 */
#include "platform/imaging/dash_segments.h"

#include <QLineF>

#include <cmath>

std::optional<std::vector<QPolygonF>> DashSegments(const QPolygonF &line, const QList<qreal> &pattern,
                                                   int maxDashes)
{
    std::vector<QPolygonF> dashes;
    qreal period = 0;
    for (qreal length : pattern)
        period += std::max<qreal>(length, 0);
    // A positive period also guarantees that the inner loop below advances; with zero lengths
    // alone it would not end.
    if (line.size() < 2 || pattern.isEmpty() || !(period > 0) || !std::isfinite(period))
        return dashes;

    qsizetype index = 0;
    qreal left = std::max<qreal>(pattern[0], 0); // of the current dash or gap
    bool drawing = true;
    QPolygonF dash{line[0]};
    for (qsizetype i = 1; i < line.size(); ++i) {
        const QPointF a = line[i - 1];
        const QPointF b = line[i];
        const qreal length = QLineF(a, b).length();
        qreal done = 0;
        // With the pattern 3, 2 on an edge of length 10, the dashes are 0 to 3 and 5 to 8; the
        // last gap ends exactly at the corner, leaving 0 for the next edge.
        while (length - done > left) {
            done += left;
            const QPointF at = a + (b - a) * (done / length);
            if (drawing) {
                dash << at;
                dashes.push_back(std::move(dash));
                if (int(dashes.size()) > maxDashes)
                    return std::nullopt;
            }
            dash = QPolygonF{at};
            drawing = !drawing;
            index = (index + 1) % pattern.size();
            left = std::max<qreal>(pattern[index], 0);
        }
        left -= length - done;
        if (drawing)
            dash << b;
    }
    if (drawing && dash.size() >= 2)
        dashes.push_back(std::move(dash));
    return dashes;
}
