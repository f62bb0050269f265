#pragma once

#include <QList>
#include <QPolygonF>

#include <optional>
#include <vector>

// The dashes a dashed pen draws along a polyline, each dash a polyline of its own (a dash
// that turns a corner keeps the corner). pattern alternates dash and gap lengths in the
// polyline's units, starting with a dash, and starts anew at the polyline's first point, as
// QPainter starts it anew on every figure; a closed figure repeats its first point at the
// end. Empty (no dashes) when the pattern has no positive length. Nothing when more than
// maxDashes dashes would come out.
std::optional<std::vector<QPolygonF>> DashSegments(const QPolygonF &line, const QList<qreal> &pattern,
                                                   int maxDashes);
