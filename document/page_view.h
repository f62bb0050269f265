#pragma once

// What the page view paints of the current page, in window pixels: under the page the
// master page's kept picture stretched over the page's rectangle less the scroll positions
// (while the master page itself is shown, the background at the zoom instead), then the
// page's containers, each its composed picture at its bounds, back to front in the
// document's z-order. Hidden containers are not painted; nothing is painted without a
// current page. Painting only replays pictures: no object is rebuilt or redrawn here.

class QPainter;
class tslidemanager;

void PaintPageView(QPainter &painter, tslidemanager &manager);
