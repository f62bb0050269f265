#pragma once

// Where a 2D plot is in drawing a new gate or in editing a shown one with the mouse. All
// positions are chart pixels. The window paints the rubber shapes and outlines from this
// state over the plot's picture; nothing of it is drawn into the picture.

#include "foundation/shared_types.h"

#include <QPoint>
#include <QVector>
#include <Qt>

struct TGateEditState
{
    int32_t DrawingNumber = 0;  // gate being drawn, 0 for none
    int32_t SelectedNumber = 0; // selected gate, 0 for none
    // The tool while drawing; the selected gate's kind while editing.
    tgatetype ToolKind = gt_nothing;
    // The plot's own tool (the "Create Gate" submenu), used while the layout reports none.
    tgatetype OwnTool = gt_nothing;
    bool Started = false;
    bool Moving = false;
    bool Resizing = false;
    // Rectangles and ellipses: the rubber shape and the shape at the start of the edit, as
    // the two corner points (x0, y0) and (x1, y1) in the order the gate keeps them.
    QPoint RubberA, RubberB, OriginalA, OriginalB;
    bool RubberShown = false;
    // The handle being dragged: 0 at (x0, y0), 1 at (x1, y0), 2 at (x1, y1), 3 at (x0, y1);
    // -1 for none.
    int Handle = -1;
    // The selected gate is a marker band that lies on the plot's y parameter.
    bool BandOnY = false;
    // Polygon and freeform gates being drawn.
    QVector<QPoint> Points;
    QPoint RubberEnd;
    bool RubberEndShown = false;
    // Polygons and freeform gates being moved or reshaped (the closing copy of the first
    // point included); the vertex being dragged, -1 for none.
    QVector<QPoint> Edited, OriginalPoints;
    int Vertex = -1;
    QPoint DownPoint;
    Qt::CursorShape Cursor = Qt::ArrowCursor;
    Qt::CursorShape SavedCursor = Qt::ArrowCursor;
};
