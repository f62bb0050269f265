#pragma once

// The one rendering of a page as a picture (metafile) at 100 %: for thumbnails, the page
// sorter, picture export, a page's kept picture and the master page's picture under the
// page view. The background fills the page, then every container's object is drawn for the
// page at its unzoomed size and stretched into its place from its page fractions, back to
// front in the document's z-order.

#include "document/contained_item.h"
#include "foundation/shared_types.h"
#include "foundation/support_interfaces.h"

#include <QPicture>

class ISlideHost;
class tBackround;

// Back to front by the document's z-order; a container the document does not hold comes
// first. Containers of equal place keep their order.
void SortByZOrder(TContainerList &containers, const ISlideHost &host);

// The page at 100 %: round(width ÷ (zoom ÷ 100)) × round(height ÷ (zoom ÷ 100)) pixels of
// the slide rectangle, its frame set to that size. target stays an empty picture when the
// zoom is not positive or there is no background. A control in the list that is not a
// container is reported ("Cannot process Object because it is not an IContainer in
// tslide.getmetafile") and skipped, one without an object skipped silently.
void DrawPagePicture(QPicture &target, const TRect &slideRect, int32_t zoom, const tBackround *background,
                     const TContainerList &containers, TDrawParam drawParam);
