#pragma once

// What a histogram knows of its drawn markers between two paintings (one holder per drawn
// marker, for hit tests) and where it is in an interaction with the mouse. Positions are chart
// pixels. The preview line and the drag lines are painted by the window over the plot's picture;
// the picture never holds them.

#include <QLine>
#include <QList>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QVector>
#include <Qt>

struct TMarkerHolder
{
    int MarkerIndex = -1;
    // The hit region; empty while the marker is dragged (it is not drawn then).
    QPolygon Region;
    // Low end, middle, high end, and the rectangles reaching 4 pixels around each.
    QPoint HandlePoints[3];
    QRect Handles[3];
    // The drawn line.
    int LowX = 0, LowY = 0, HighX = 0, HighY = 0;

    bool Hit(const QPoint &p) const { return !Region.isEmpty() && Region.containsPoint(p, Qt::WindingFill); }
};

enum class TMarkerInteraction
{
    Idle,
    Creating,
    Dragging,
    Magnifying,
};

struct TMarkerEditState
{
    // Indices into the plot's marker list.
    QList<int> Selected;
    QVector<TMarkerHolder> Holders;
    // Over a selected marker: 0 none, 1 low-end handle, 2 middle handle, 3 high-end handle.
    int Hover = 0;
    TMarkerInteraction Interaction = TMarkerInteraction::Idle;
    bool MagnifyArmed = false;
    // Marker creation started from the menu; stays armed until a marker was made.
    bool MenuCreation = false;
    QPoint Down;
    // The preview line of creating and magnifying; shown once the mouse moved.
    QLine Preview;
    bool PreviewShown = false;
    // Dragging: for each selected marker (holder order) its drawn line at the start and now.
    QVector<QLine> DragStart, DragNow;
    int DragMode = 0;
    bool SavedMouseZoom = true;
    Qt::CursorShape Cursor = Qt::ArrowCursor;
    // A marker that cannot be placed (resolution 0) was reported.
    bool ZeroResolutionReported = false;
};
