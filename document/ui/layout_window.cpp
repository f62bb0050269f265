/*
 * Hosts one layout document in a scrolling widget: it paints the current page, turns mouse, key
 * and drop events into document calls, and supplies the menus and dialogs the document asks for.
 * Input reaches the page area, is converted to the coordinates of the visible part, and goes
 * through Run, which shows errors and repaints. The window owns the document, which calls back
 * through the view and prompt interfaces set in the constructor and cleared in the destructor.
 * Container bounds move with the scroll position, so code here adds or subtracts that position
 * whenever it passes between containers and the page widget. Menu entries are found by object
 * name, and the states of the File, Edit, Insert and View entries are worked out as each menu
 * opens.
 */
#include "document/ui/layout_window.h"

#include "document/core_form.h"
#include "document/focus_rect_maker.h"
#include "document/image_core_object.h"
#include "document/in_place_input.h"
#include "document/in_place_selection.h"
#include "document/layout_align.h"
#include "document/layout_edit_commands.h"
#include "document/popup_menu_model.h"
#include "document/layout_fcs_files.h"
#include "document/object_factory.h"
#include "document/on_slide_container.h"
#include "document/page_view.h"
#include "document/resize_maker.h"
#include "document/sizer_control.h"
#include "document/support_helper.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "document/ui/align_form.h"
#include "document/ui/file_list_form.h"
#include "document/ui/layout_tools_menu.h"
#include "pageobjects/useroptions/user_options.h"
#include "document/ui/open_dot_form.h"
#include "document/ui/open_drop_plot_form.h"
#include "document/ui/popup_menu.h"
#include "document/ui/layout_batch_windows.h"
#include "document/ui/save_layout_form.h"
#include "document/ui/slide_sorter_form.h"
#include "fcsdata/ui/fcs_loaded_window.h"
#include "fcsdata/ui/keyword_dialog.h"
#include "fcsdata/ui/keyword_folder.h"
#include "fcsdata/ui/search_fcs_dialog.h"
#include "foundation/picture_routines.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"
#include "platform/ui/file_chooser.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <QProgressDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <optional>

namespace
{
const QString kCaption = QStringLiteral("Cytoquill");

// PaintFrames needs this because handle rectangles are given relative to the corner of their
// frame.
TRect Shifted(const TRect &r, int32_t dx, int32_t dy)
{
    return TRect::FromLTRB(r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy);
}

// The left and top edges belong to the rectangle, the right and bottom ones do not: with Left 10
// and Right 20, x from 10 to 19 is inside. An empty rectangle contains no point.
bool Contains(const TRect &r, const TPoint &p)
{
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

// The key codes the document and its objects take.
uint16_t KeyCode(int key)
{
    // A result of 0 means the document does not take the key, and keyPressEvent then leaves it to
    // QWidget.
    switch (key) {
    case Qt::Key_Escape:
        return vk_Escape;
    case Qt::Key_PageUp:
        return vk_Prior;
    case Qt::Key_PageDown:
        return vk_Next;
    case Qt::Key_Left:
        return vk_Left;
    case Qt::Key_Up:
        return vk_Up;
    case Qt::Key_Right:
        return vk_Right;
    case Qt::Key_Down:
        return vk_Down;
    case Qt::Key_Delete:
        return vk_Delete;
    default:
        // Letters, digits and the space have the same codes.
        return key >= 0x20 && key <= 0x5A ? uint16_t(key) : 0;
    }
}

// Local files only, with their whole paths.
QStringList DroppedFileNames(const QMimeData *data)
{
    // Stays empty for missing data and for links that are not local files, which callers read as
    // nothing dropped.
    QStringList names;
    if (!data)
        return names;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            names.append(url.toLocalFile());
    return names;
}
} // namespace

// The page: the current page drawn plainly, the frames of the selected containers, and the
// gestures of the handles and objects.
class TLayoutPageArea final : public QWidget
{
public:
    explicit TLayoutPageArea(TLayoutWindow &window) : QWidget(nullptr), m_window(window)
    {
        // Strong focus lets a click or the Tab key bring keyboard input here. Tracking delivers
        // moves without a pressed button, which the hover handling in MoveInPlace depends on.
        setFocusPolicy(Qt::StrongFocus);
        setAcceptDrops(true);
        setMouseTracking(true);
        setAutoFillBackground(false);
    }

    tnewchild &Document() const { return *m_window.m_document; }
    // Converts from this widget, which is as large as the whole scrollable area, to the visible
    // part, where container bounds are measured. With the scroll bars at 30 and 20, the point
    // 100,50 becomes 70,30.
    TPoint ToWindow(const QPoint &p) const
    {
        return {p.x() - m_window.HorzScrollPos(), p.y() - m_window.VertScrollPos()};
    }

protected:
    // Paints from back to front: background, page, the objects edited in place, the selection
    // frames, and last the rubber band, so that each lies over what came before.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Button));
        tslidemanager &slides = Document().Slides();
        // The reverse of ToWindow: what lies at 70,30 in the visible part is drawn at 100,50 on
        // this widget when the scroll bars stand at 30 and 20.
        painter.translate(m_window.HorzScrollPos(), m_window.VertScrollPos());
        // Has to return here, since the painting of frames and in-place feedback uses the current
        // page without testing it for null.
        if (!slides.GetCurrentSlide()) {
            PaintNoPage(painter);
            return;
        }
        PaintPageView(painter, slides);
        PaintInPlaceFeedback(painter);
        PaintFrames(painter);
        if (Document().GetFocusRectMaker())
            Document().GetFocusRectMaker()->Paint(painter);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        const TPoint p = ToWindow(event->pos());
        // Handling a press may run an event loop of its own, as a drag does, and the release can
        // arrive inside it. The flag makes mouseReleaseEvent store that release, so it is not
        // carried out in the middle of the press.
        m_inPress = true;
        m_window.Run([&] { Press(event->button(), event->modifiers(), p); });
        m_inPress = false;
        // A release delivered while the press was handled is carried out now.
        if (m_heldRelease) {
            // Copied and cleared before it is carried out, so the same release cannot be found and
            // run a second time.
            const THeldRelease held = *m_heldRelease;
            m_heldRelease.reset();
            FinishRelease(held.button, held.modifiers, held.point);
        }
        update();
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        // The gestures are tested in order: a rubber band first, then a grabbed frame, and
        // otherwise the move goes to an object edited in place.
        if (m_banding) {
            const TPoint p = ToWindow(event->pos());
            // The band is always rebuilt from the press point, so it can be drawn in any direction
            // and can change direction on the way.
            m_window.Run([&] { Document().GetFocusRectMaker()->SetRectFromPoints(m_bandStart, p); });
            update();
            return;
        }
        // The grabbed container may have been deleted or have lost its resize maker since the
        // press; the move is then treated as an ordinary one.
        if (!m_grabbed || !m_grabbed->GetResizeMaker()) {
            MoveInPlace(event->modifiers(), ToWindow(event->pos()));
            return;
        }
        const TPoint p = ToWindow(event->pos());
        // Resize makers take points relative to the frame around the container and not to the
        // container itself. Press and Release measure from the same corner.
        const TRect sizer = SizerBoundsAround(m_grabbed->BoundsRect());
        m_window.Run([&] {
            setCursor(m_grabbed->GetResizeMaker()->MouseMove(event->modifiers(), p.X - sizer.Left, p.Y - sizer.Top));
        });
        update();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const TPoint p = ToWindow(event->pos());
        // Only stored here; mousePressEvent carries it out once the press is done.
        if (m_inPress) {
            m_heldRelease = THeldRelease{event->button(), event->modifiers(), p};
            return;
        }
        FinishRelease(event->button(), event->modifiers(), p);
    }

    // Shared by releases that come normally and those held back during a press, so both end with
    // the same cursor, layout and repaint.
    void FinishRelease(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const TPoint &p)
    {
        m_window.Run([&] { Release(button, modifiers, p); });
        unsetCursor();
        // Asked only after the release, when the state of the container under the mouse is
        // settled. A null container is fine, because InPlaceInputOf accepts it.
        if (IInPlaceInput *input = InPlaceInputOf(ContainerAt(p)))
            setCursor(input->ContaineeQCursor());
        // The gesture may have moved, resized or added objects, so the scrollable area is measured
        // again.
        m_window.Relayout();
        update();
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // A double click beside every container does nothing but repaint.
        if (TOnSlideContainer *container = ContainerAt(ToWindow(event->pos())))
            m_window.Run([&] { container->DblClick(); });
        update();
    }

    // An object with a popup menu of its own shows it.
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        TOnSlideContainer *container = ContainerAt(ToWindow(event->pos()));
        // The menu lives only in this function: exec waits until it has closed, and the chosen
        // entry's handler runs within that time.
        QMenu menu;
        if (container && m_window.FillObjectPopupMenu(*container, menu))
            menu.exec(event->globalPos());
        update();
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        const uint16_t key = KeyCode(event->key());
        if (!key) {
            // Unhandled keys go to the base class, which ignores them so that a parent widget may
            // still use them.
            QWidget::keyPressEvent(event);
            return;
        }
        m_window.Run([&] { Document().FormKeyDown(key, event->modifiers()); });
        update();
    }

    void dragEnterEvent(QDragEnterEvent *event) override
    {
        // Three origins are accepted: local files from outside, names from this layout's File
        // List, and names from its window of files in memory. Anything else is not accepted, and
        // the drag then sends no moves or drop here.
        if (!DroppedFileNames(event->mimeData()).isEmpty() || !FileListNames(event->source()).isEmpty() ||
            !TFCSLoaded::DragSourceNames(event->source(), &m_window).isEmpty())
            event->acceptProposedAction();
    }
    // No test is needed, because moves arrive only after dragEnterEvent has accepted the drag.
    void dragMoveEvent(QDragMoveEvent *event) override { event->acceptProposedAction(); }

    void dropEvent(QDropEvent *event) override
    {
        const TPoint p = ToWindow(event->position().toPoint());
        // The File List is asked first, and the window of files in memory only when that gives no
        // names.
        QStringList fromList = FileListNames(event->source());
        if (fromList.isEmpty())
            fromList = TFCSLoaded::DragSourceNames(event->source(), &m_window);
        const QStringList files = DroppedFileNames(event->mimeData());
        event->acceptProposedAction();
        m_window.Run([&] {
            // Names from this layout's lists dropped on an object go to the object.
            TOnSlideContainer *target = fromList.isEmpty() ? nullptr : ContainerAt(p);
            // Names from the lists go to the object under the mouse, or open as new objects at the
            // point when there is none. Other files go to the document with the point, even over
            // an object. When a drag gives both kinds of names, the list names win.
            if (target)
                target->DropFileNames(fromList);
            else if (!fromList.isEmpty())
                Document().openDroppedFiles(fromList, p.X, p.Y);
            else
                Document().DropFiles(files, p);
        });
        m_window.Relayout();
        update();
    }

private:
    // The names selected in this layout's File List grid when it is the drag's source; the
    // drag's own data is not read.
    QStringList FileListNames(QObject *source) const
    {
        return m_window.AcceptsDragSource(source) ? TFileListForm::DragSourceNames(source) : QStringList();
    }

    // The object of a container that is edited in place and takes moves, or nullptr.
    static IInPlaceInput *InPlaceInputOf(TOnSlideContainer *container)
    {
        // Gives null for no container, for one not being edited in place, and for an object
        // without the input interface, so callers can pass the result of ContainerAt straight in
        // and test once.
        if (!container || container->GetResizeMakerState() != cs_ActiveInPlace)
            return nullptr;
        return dynamic_cast<IInPlaceInput *>(container->Containee());
    }

    // The object that was pressed keeps the moves until the release, so a drag that leaves
    // its container still reaches it; without a press the object under the mouse hovers.
    void MoveInPlace(Qt::KeyboardModifiers mods, const TPoint &p)
    {
        // The pressed object is a guarded pointer: if it was deleted during the drag it reads as
        // null, and the container under the mouse is used.
        TOnSlideContainer *target = m_pressedObject ? m_pressedObject.data() : ContainerAt(p);
        IInPlaceInput *input = InPlaceInputOf(target);
        if (!input) {
            unsetCursor();
            return;
        }
        // The target cannot be null here, because an input was found through it.
        const TRect b = target->BoundsRect();
        m_window.Run([&] { input->ContaineeMouseMove(mods, p.X - b.Left, p.Y - b.Top); });
        // Read after the move was delivered, since the move may change which cursor the object
        // wants.
        setCursor(input->ContaineeQCursor());
        update();
    }

    void PaintInPlaceFeedback(QPainter &painter) const
    {
        // Relies on paintEvent having made sure that there is a current page.
        tslide *page = Document().Slides().GetCurrentSlide();
        for (const auto &held : Document().Containers()) {
            TOnSlideContainer *c = held.get();
            IInPlaceInput *input = InPlaceInputOf(c);
            if (!input || !c->IsVisible() || !page->ContainsControl(c))
                continue;
            const TRect b = c->BoundsRect();
            painter.save();
            // Clipping comes before the translation because the bounds are in window coordinates.
            // It keeps what the object paints from spilling over its neighbours.
            painter.setClipRect(b.ToQRect());
            painter.translate(b.Left, b.Top);
            // The container keeps the picture it had when editing began; the object's own
            // picture is current (drawn again only when it changed).
            if (auto *form = dynamic_cast<Tcoreform *>(c->Containee())) {
                // The target rectangle starts at 0,0 because the painter's origin has been moved
                // to the container's corner. The object's own feedback is painted afterwards, so
                // it lies on top of this picture.
                QPicture current;
                form->getMetafile(current, nullptr);
                DrawPictureStretched(painter, current, QRect(0, 0, b.Right - b.Left, b.Bottom - b.Top));
            }
            input->PaintInPlaceFeedback(painter);
            painter.restore();
        }
    }

    // Searches from the end of the container list, so where containers overlap the later one is
    // found. Hidden containers and those not on the current page are passed over; without a page
    // the result is null.
    TOnSlideContainer *ContainerAt(const TPoint &p) const
    {
        const auto &containers = Document().Containers();
        tslide *page = Document().Slides().GetCurrentSlide();
        for (auto it = containers.rbegin(); it != containers.rend(); ++it) {
            TOnSlideContainer *c = it->get();
            if (c->IsVisible() && page && page->ContainsControl(c) && Contains(c->BoundsRect(), p))
                return c;
        }
        return nullptr;
    }

    // A selected container whose frame lies under the point: its handles take the press.
    TOnSlideContainer *SelectedFrameAt(const TPoint &p) const
    {
        // Searches like ContainerAt but tests the surrounding frame, so that a press on a handle
        // outside the object's own bounds still reaches it.
        const auto &containers = Document().Containers();
        tslide *page = Document().Slides().GetCurrentSlide();
        for (auto it = containers.rbegin(); it != containers.rend(); ++it) {
            TOnSlideContainer *c = it->get();
            if (c->IsVisible() && page && page->ContainsControl(c) && c->GetResizeMakerState() == cs_Selected &&
                Contains(SizerBoundsAround(c->BoundsRect()), p))
                return c;
        }
        return nullptr;
    }

    void Press(Qt::MouseButton button, Qt::KeyboardModifiers mods, const TPoint &p)
    {
        // Clears whatever an earlier gesture left. Each branch below starts at most one gesture,
        // so a grabbed frame, a pressed object and a band never exist together.
        m_grabbed = nullptr;
        m_pressedObject = nullptr;
        m_banding = false;
        if (!Document().Slides().GetCurrentSlide()) {
            // "Click to Add Page".
            if (Contains(Document().CalcSlideRect(nullptr), p))
                TLayoutEditCommands(Document()).mniNewSlideClick();
            return;
        }
        // Frames are tried before plain containers, so the handle of a selected container can be
        // used even where another container lies over or beside it.
        if (TOnSlideContainer *framed = SelectedFrameAt(p); framed && framed->GetResizeMaker()) {
            const TRect sizer = SizerBoundsAround(framed->BoundsRect());
            // Remembered before the handler runs; if the press deletes the container, the guarded
            // pointer becomes null and later events find nothing to act on.
            m_grabbed = framed;
            framed->GetResizeMaker()->MouseDown(button, mods, p.X - sizer.Left, p.Y - sizer.Top);
            return;
        }
        if (TOnSlideContainer *container = ContainerAt(p)) {
            // Set before the press is delivered, so that moves and a held release already find
            // their object.
            m_pressedObject = container;
            const TRect b = container->BoundsRect();
            // An object may drag what it selected from this very press; the page is its source.
            SetSelectionDragStarter([this](std::unique_ptr<QMimeData> data) {
                // Qt disposes of the drag object itself, and the drag takes over the data, which
                // is why the unique pointer is released. The exec call waits until the drop or
                // cancel, so a mouse release may arrive during this press.
                auto *drag = new QDrag(this);
                drag->setMimeData(data.release());
                drag->exec(Qt::CopyAction);
            });
            // Takes the starter away however this block is left, by return or by exception. The
            // starter refers to this widget and is meant for this one press only.
            struct TStarterReset
            {
                ~TStarterReset() { SetSelectionDragStarter(nullptr); }
            } reset;
            // An object edited in place takes its presses itself, Shift included (Shift on
            // the container would toggle it in the selection instead).
            auto *form = dynamic_cast<Tcoreform *>(container->Containee());
            // In both cases the point is given relative to the container's corner.
            if (form && container->GetResizeMakerState() == cs_ActiveInPlace)
                form->ContaineeMouseDown(container, button, mods, p.X - b.Left, p.Y - b.Top);
            else
                container->MouseDown(button, mods, p.X - b.Left, p.Y - b.Top);
            return;
        }
        // The press hit no object, so the selection is dropped for any button; the right one stops
        // there and starts no band.
        Document().SetSelectionState(cs_NotSelected);
        if (button == Qt::RightButton)
            return;
        // A rubber band of no size at the press.
        tfocusrectmaker &band = *Document().GetFocusRectMaker();
        // The band object is shared with the rest of the document, so any old band is erased and
        // its drawing mode is remembered. Release puts that mode back.
        band.Erase();
        m_bandMode = band.DrawMode();
        band.SetDrawMode(tfocusrectmaker::dm_Control);
        m_bandStart = p;
        band.SetRectFromPoints(p, p);
        // Set last, so that moves count as banding only once the start point and mode are in
        // place.
        m_banding = true;
    }

    void Release(Qt::MouseButton button, Qt::KeyboardModifiers mods, const TPoint &p)
    {
        // Ends whichever gesture Press began. For a band the corners are sorted: a press at 50,40
        // and a release at 20,70 give the rectangle from 20,40 to 50,70.
        if (m_banding) {
            m_banding = false;
            tfocusrectmaker &band = *Document().GetFocusRectMaker();
            // The band spans the press and the release, whether or not a move came between.
            const TRect rect = TRect::FromLTRB(std::min(m_bandStart.X, p.X), std::min(m_bandStart.Y, p.Y),
                                               std::max(m_bandStart.X, p.X), std::max(m_bandStart.Y, p.Y));
            // The band is removed and its mode restored before EndBand, which may open dialogs and
            // should find the document in its normal state.
            band.Erase();
            band.SetDrawMode(m_bandMode);
            m_window.EndBand(rect);
            return;
        }
        if (m_grabbed && m_grabbed->GetResizeMaker()) {
            const TRect sizer = SizerBoundsAround(m_grabbed->BoundsRect());
            // The member is cleared before the handler is called, so events that arrive while it
            // works no longer find a gesture under way. The pressed object below is treated the
            // same way.
            TOnSlideContainer *grabbed = m_grabbed;
            m_grabbed = nullptr;
            grabbed->GetResizeMaker()->MouseUp(button, mods, p.X - sizer.Left, p.Y - sizer.Top);
        } else if (m_pressedObject) {
            const TRect b = m_pressedObject->BoundsRect();
            TOnSlideContainer *pressed = m_pressedObject;
            m_pressedObject = nullptr;
            pressed->MouseUp(button, mods, p.X - b.Left, p.Y - b.Top);
        }
    }

    // Red around the selected containers, green around the one edited in place, with black
    // handles; and the outlines of drags under way.
    void PaintFrames(QPainter &painter) const
    {
        tslide *page = Document().Slides().GetCurrentSlide();
        for (const auto &held : Document().Containers()) {
            TOnSlideContainer *c = held.get();
            // Tests the page's own membership, so containers of other pages get no frame even if
            // they are still selected.
            if (!c->IsVisible() || !page->ContainsControl(c))
                continue;
            const uint8_t state = c->GetResizeMakerState();
            if (state == cs_Selected || state == cs_ActiveInPlace) {
                const TRect sizer = SizerBoundsAround(c->BoundsRect());
                painter.setPen(QPen(state == cs_Selected ? Qt::red : Qt::darkGreen, 1));
                painter.setBrush(Qt::NoBrush);
                // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so
                // it is reduced by one to stay within the frame.
                painter.drawRect(sizer.ToQRect().adjusted(0, 0, -1, -1));
                // An object edited in place gets a frame without handles, because Press sends its
                // mouse input to the object and not to a resize maker.
                if (state == cs_Selected)
                    for (const TSizerHandle &h : SizerHandlesAround(c->BoundsRect()))
                        painter.fillRect(Shifted(h.Rect, sizer.Left, sizer.Top).ToQRect(), Qt::black);
            }
            // Painted whatever the selection state, so the outline of a drag shows on any visible
            // container that has a resize maker.
            if (tresizemaker *handles = c->GetResizeMaker())
                handles->Outline().Paint(painter);
        }
    }

    // Without a page: where the first page will be, framed in white, with "Click to Add Page".
    void PaintNoPage(QPainter &painter) const
    {
        // A document that is closing also has no page for a while; the prompt must not appear
        // then.
        if (Document().Closing)
            return;
        const TRect r = Document().CalcSlideRect(nullptr);
        const TPoint client = m_window.ClientSize();
        PaintNoPagePrompt(painter, r.ToQRect(), QSize(client.X, client.Y));
    }

    // A release that came while its press was still being handled. The point is already in window
    // coordinates, so later scrolling does not change it.
    struct THeldRelease
    {
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        TPoint point;
    };

    TLayoutWindow &m_window;
    bool m_inPress = false;
    std::optional<THeldRelease> m_heldRelease;
    bool m_banding = false;
    // The mode the document's band had before a gesture, kept for restoring it at the release.
    uint8_t m_bandMode = tfocusrectmaker::dm_Control;
    TPoint m_bandStart;
    // Guarded pointers, because a command or an undo may delete the container between press and
    // release.
    QPointer<TOnSlideContainer> m_grabbed;
    QPointer<TOnSlideContainer> m_pressedObject;
};

// ---- the window ----------------------------------------------------------------------------

TLayoutWindow::TLayoutWindow(const tMyClassFactory *factory, QWidget *parent)
    : QWidget(parent), m_document(std::make_unique<tnewchild>(factory))
{
    setWindowTitle(QStringLiteral("Untitled"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menuBar = new QMenuBar(this);
    layout->setMenuBar(m_menuBar);
    m_scroll = new QScrollArea(this);
    // Relayout decides the size of the page area, so the scroll area must not stretch it to fit.
    m_scroll->setWidgetResizable(false);
    // Bars that are always shown keep the viewport the same size whatever the page area measures,
    // so a new layout cannot change its own starting values.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_page = new TLayoutPageArea(*this);
    // From here on the scroll area owns the page area, which was made without a parent.
    m_scroll->setWidget(m_page);
    layout->addWidget(m_scroll);

    // The view is connected after the scroll area exists, since the document asks it for positions
    // and sizes.
    m_document->SetView(this);
    m_document->SetPrompts(this);
    // Names dragged from a File List window onto an object reach the object as dropped files.
    Tcoreform::SetDragSourceNames([](QObject *source) {
        // Captures nothing of this window, so the function stays valid when the window is gone,
        // and each new window can install it again without harm. Names from a File List win over
        // those from a window of files in memory.
        const QStringList names = TFileListForm::DragSourceNames(source);
        return names.isEmpty() ? TFCSLoaded::DragSourceNames(source, nullptr) : names;
    });
    // The explanations that come with the program, unless the layout was given a folder.
    if (m_document->GetKeywordDir().isEmpty())
        m_document->SetKeywordDir(DefaultKeywordDir());
    BuildMenus();
    // Container bounds depend on the scroll position, so the containers must be placed again
    // whenever a bar moves; otherwise painting and hit tests would use the old places.
    for (QScrollBar *bar : {m_scroll->horizontalScrollBar(), m_scroll->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (tslide *page = m_document->Slides().GetCurrentSlide())
                page->RepositionContainers();
            m_page->update();
        });
    resize(800, 600);
}

TLayoutWindow::~TLayoutWindow()
{
    // The window of files in memory reads the document: it goes first.
    delete m_filesInMemory.data();
    // The document goes before the widgets it may still ask for scroll positions.
    m_document->SetView(nullptr);
    // Both interfaces are this window, so they are withdrawn before the document goes; its own
    // clean-up then cannot call into a half-destroyed window.
    m_document->SetPrompts(nullptr);
    m_document.reset();
}

QWidget *TLayoutWindow::PageArea() const
{
    return m_page;
}

// Makes the window on first use and returns the same one afterwards. It is bound to the document
// once, while the lists it shows are filled in by ShowFileList.
TFileListForm &TLayoutWindow::FileListWindow()
{
    if (!m_fileList) {
        m_fileList = new TFileListForm(this);
        m_fileList->BindLayout(m_document.get());
        m_fileList->SetKeywordChooser([this](QStringList &keywords, const std::vector<const Tfcs *> &headers,
                                             const QStringList &) {
            return ChooseListKeywords(keywords, headers);
        });
        m_fileList->SetFileSearch([this](const QString &keywordFolder, TFileListForm &form) {
            TSearchFcsDlg search(&form);
            // An empty folder from the list window falls back to the document's keyword folder.
            search.KeywordFolder = keywordFolder.isEmpty() ? m_document->GetKeywordDir() : keywordFolder;
            // The search hands its results over through a callback, so the list is held by a
            // guarded pointer and the files are dropped if it no longer exists.
            QPointer<TFileListForm> target(&form);
            search.SetAddFiles([target](const QStringList &paths) {
                if (target)
                    target->AddFiles(paths, true);
            });
            search.Execute();
        });
    }
    return *m_fileList;
}

// Searches all descendants by object name and returns null if there is none. Names must therefore
// be unique in the window, and callers that skip the null test rely on BuildMenus having made the
// entry.
QAction *TLayoutWindow::Action(const QString &name) const
{
    return findChild<QAction *>(name);
}

namespace {

// The entries' handlers run as the window's commands: what they raise is shown.
TPopupMenu RunningThrough(const TPopupMenu &entries, const std::function<void(const std::function<void()> &)> &run)
{
    // Works on a copy and repeats itself for each submenu, so handlers at every depth are wrapped.
    // Entries without a handler stay without one, and an empty child list ends the recursion.
    TPopupMenu result = entries;
    for (TPopupEntry &entry : result) {
        if (entry.handler)
            entry.handler = [run, handler = entry.handler] { run(handler); };
        entry.children = RunningThrough(entry.children, run);
    }
    return result;
}

} // namespace

// Returns false and leaves the menu untouched when there is nothing to offer; the caller then
// shows no menu.
bool TLayoutWindow::FillObjectPopupMenu(TOnSlideContainer &container, QMenu &menu)
{
    Tcoreform *object = container.Containee();
    auto *source = dynamic_cast<IPopupMenuSource *>(object);
    // An object active in place (a plot) offers its own menu too.
    if (!object || !source || !(object->GetPopupMenu() || container.GetResizeMakerState() == cs_ActiveInPlace))
        return false;
    // If building the entries fails, Run shows the error and this list stays empty, which the next
    // test treats as no menu.
    TPopupMenu entries;
    Run([&] { entries = source->PopupMenu(); });
    if (entries.isEmpty())
        return false;
    FillPopupMenu(menu, RunningThrough(entries, [this](const std::function<void()> &handler) { Run(handler); }));
    return true;
}

// Every command passes through here, so an error becomes a message. The repaint follows in either
// case, which shows the page as a failed command left it. Callers learn of a failure only through
// results that kept their starting values.
void TLayoutWindow::Run(const std::function<void()> &command)
{
    try {
        command();
    } catch (const Exception &e) {
        Notifier().Error(kCaption, e.Message());
    }
    m_page->update();
}

// ---- menus ---------------------------------------------------------------------------------

QAction *TLayoutWindow::AddAction(QMenu *menu, const QString &name, const QString &caption,
                                  std::function<void()> run, const QKeySequence &shortcut)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    // The action is added to the window as well because its shortcut works for the widgets it was
    // added to and their children. Without that it would depend on the menu having the focus.
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }
    // An empty function makes a disabled entry that other code may connect later, as the Tools
    // menu does with View Header.
    if (run)
        connect(action, &QAction::triggered, this, [this, run] { Run(run); });
    else
        action->setEnabled(false);
    return action;
}

// Creates the menus from left to right, and the order also matters for building: the Tools menu
// connects the View Header entry, so the File menu has to exist first. Handlers keep a reference
// to the document, which lives as long as the window can trigger them.
void TLayoutWindow::BuildMenus()
{
    tnewchild &doc = *m_document;
    m_fcsFileMenu = m_menuBar->addMenu(QStringLiteral("FCS File"));
    QMenu *f = m_fcsFileMenu;
    AddAction(f, QStringLiteral("Open1"), QStringLiteral("Open"), [&doc] { doc.Open1Click(); });
    AddAction(f, QStringLiteral("Save1"), QStringLiteral("Save"), [&doc] { doc.Save1Click(); });
    AddAction(f, QStringLiteral("SaveAs1"), QStringLiteral("Save As"), [&doc] { doc.SaveAs1Click(nullptr); });
    AddAction(f, QStringLiteral("Export1"), QStringLiteral("Export"), [&doc] { doc.Export1Click(); });
    f->addSeparator();
    AddAction(f, QStringLiteral("mniFcsFileList"), QStringLiteral("File List"), [this] { ShowFileList(); });
    QMenu *next = f->addMenu(QStringLiteral("Next"));
    next->menuAction()->setObjectName(QStringLiteral("mniFcsNext"));
    AddAction(next, QStringLiteral("mniNextSel"), QStringLiteral("On Selected Objects"),
              [this] { StepFiles(true, false); }, QKeySequence(Qt::ALT | Qt::Key_Right));
    AddAction(next, QStringLiteral("mniNextAll"), QStringLiteral("On All Objects"), [this] { StepFiles(true, true); });
    QMenu *prev = f->addMenu(QStringLiteral("Previous"));
    prev->menuAction()->setObjectName(QStringLiteral("mniFcsPrevious"));
    AddAction(prev, QStringLiteral("mniPrevSel"), QStringLiteral("On Selected Objects"),
              [this] { StepFiles(false, false); }, QKeySequence(Qt::ALT | Qt::Key_Left));
    AddAction(prev, QStringLiteral("mniPrevAll"), QStringLiteral("On All Objects"),
              [this] { StepFiles(false, true); });
    f->addSeparator();
    QMenu *change = f->addMenu(QStringLiteral("Change File"));
    change->menuAction()->setObjectName(QStringLiteral("ChangeFCS1"));
    AddAction(change, QStringLiteral("mniFcsChange"), QStringLiteral("On Selected Objects"),
              [this] { ChangeFile(false); });
    AddAction(change, QStringLiteral("mniFcsChangeAll"), QStringLiteral("On All Objects"),
              [this] { ChangeFile(true); });
    f->addSeparator();
    // The header viewer comes with its command.
    AddAction(f, QStringLiteral("mniFcsHeader"), QStringLiteral("View Header"), {});
    AddAction(f, QStringLiteral("mniFcsFilesInMemory"), QStringLiteral("Files in Memory"),
              [this] { ShowFilesInMemory(); });
    // The state of Export depends on the current data file and on registered windows, both of
    // which can change at any time, so it is read when the menu opens.
    connect(f, &QMenu::aboutToShow, this, &TLayoutWindow::UpdateFcsFileMenu);

    m_editMenu = m_menuBar->addMenu(QStringLiteral("Edit"));
    QMenu *e = m_editMenu;
    AddAction(e, QStringLiteral("mniEditUndo"), QStringLiteral("Undo"), [&doc] { doc.mniEditUndoClick(); },
              QKeySequence(Qt::CTRL | Qt::Key_Z));
    e->addSeparator();
    AddAction(e, QStringLiteral("mniEditCut"), QStringLiteral("Cut"), [&doc] { doc.mniEditCutClick(); },
              QKeySequence(Qt::CTRL | Qt::Key_X));
    AddAction(e, QStringLiteral("mniEditCopy"), QStringLiteral("Copy"), [&doc] { doc.mniEditCopyClick(); },
              QKeySequence(Qt::CTRL | Qt::Key_C));
    AddAction(e, QStringLiteral("mniEditPaste"), QStringLiteral("Paste"), [&doc] { doc.mniEditPasteClick(); },
              QKeySequence(Qt::CTRL | Qt::Key_V));
    // Nothing is autosaved while a paste runs.
    doc.OnPasteRunning = [this](bool running) { m_autorecovery.Allowed = !running; };
    AddAction(e, QStringLiteral("mniEditDelete"), QStringLiteral("Delete"), [this, &doc] {
        // With the sorter shown the page selected there goes.
        if (m_sorter) {
            // A negative number means that no page is selected in the sorter, and nothing is
            // deleted. The return below then keeps the command from deleting objects on the hidden
            // page.
            if (const int32_t page = m_sorter->GetSelectedPage(); page >= 0)
                TLayoutEditCommands(doc).DeleteSlide(page);
            return;
        }
        TLayoutEditCommands(doc).mniEditDeleteClick();
    });
    AddAction(e, QStringLiteral("mniEditDup"), QStringLiteral("Duplicate"), [&doc] { doc.mniEditDupClick(); });
    AddAction(e, QStringLiteral("mniCopyAsPicture"), QStringLiteral("Copy as Picture"),
              [&doc] { TLayoutEditCommands(doc).mniCopyAsPictureClick(); });
    e->addSeparator();
    AddAction(e, QStringLiteral("mniEditSelectAll"), QStringLiteral("Select All"),
              [&doc] { TLayoutEditCommands(doc).mniEditSelectAllClick(); },
              QKeySequence(Qt::CTRL | Qt::Key_A));
    // Created although it is hidden, because UpdateEditMenu looks it up by name and uses the
    // result without a null test.
    AddAction(e, QStringLiteral("mniEditSnap"), QStringLiteral("Snap to Grid"), {})->setVisible(false);
    QMenu *grouping = e->addMenu(QStringLiteral("Grouping"));
    grouping->menuAction()->setObjectName(QStringLiteral("mniGrouping"));
    AddAction(grouping, QStringLiteral("mniGroup"), QStringLiteral("Group"),
              [&doc] { TLayoutEditCommands(doc).mniGroupClick(); });
    AddAction(grouping, QStringLiteral("mniUngroup"), QStringLiteral("UnGroup"),
              [&doc] { TLayoutEditCommands(doc).mniUngroupClick(); });
    AddAction(e, QStringLiteral("mniEditAlign"), QStringLiteral("Align..."), [this] { mniEditAlignClick(); });
    // Returns false on cancel without touching the two values, so the align command can tell a
    // choice from no choice.
    m_alignChooser = [this](uint8_t &horizontal, uint8_t &vertical) {
        TAlignFormDlg dialog(this);
        if (!dialog.Execute())
            return false;
        horizontal = dialog.Horizontal();
        vertical = dialog.Vertical();
        return true;
    };
    e->addSeparator();
    AddAction(e, QStringLiteral("mniBackground"), QStringLiteral("Background"),
              [&doc] { TLayoutEditCommands(doc).mniBackgroundClick(); });
    AddAction(e, QStringLiteral("mniDeleteSlide"), QStringLiteral("Delete Page"),
              [&doc] { TLayoutEditCommands(doc).mniDeleteSlideClick(); });
    connect(e, &QMenu::aboutToShow, this, &TLayoutWindow::UpdateEditMenu);
    BuildInsertMenu();
    BuildViewMenu();
    // The Tools menu and View Header (a child of the window).
    m_toolsMenu = (new TLayoutToolsMenu(*this))->ToolsMenu();
    m_testMenu = m_menuBar->addMenu(QStringLiteral("Test"));
    m_testMenu->menuAction()->setObjectName(QStringLiteral("Test1"));
    // The heap monitor lives above this layer; without one the entry stays disabled.
    AddAction(m_testMenu, QStringLiteral("Memory1"), QStringLiteral("Memory"), [this] { Memory1Click(); })
        ->setEnabled(false);
}

void TLayoutWindow::SetMemoryMonitor(std::function<void(QWidget *owner)> open)
{
    // Can be called at any time after construction. An empty function takes the monitor away and
    // disables the entry again.
    m_memoryMonitor = std::move(open);
    Action(QStringLiteral("Memory1"))->setEnabled(bool(m_memoryMonitor));
}

void TLayoutWindow::Memory1Click()
{
    if (m_memoryMonitor)
        m_memoryMonitor(this);
}

void TLayoutWindow::mniEditAlignClick()
{
    TLayoutEditCommands(*m_document).mniEditAlignClick(m_alignChooser);
    // Aligned objects may now reach further right or down, so the scrollable area is measured
    // again.
    Relayout();
}

// ---- the page sorter -----------------------------------------------------------------------

void TLayoutWindow::mniPageSorterClick()
{
    // The entry works as a switch: with the sorter open it closes it and stays on the current
    // page.
    if (m_sorter) {
        ClosePageSorter(m_document->Slides().GetCurrentSlideNum());
        return;
    }
    QApplication::processEvents();
    m_sorter = new TSlideSorterForm(m_document->Slides(), this);
    // The sorter lies exactly over the scroll area, and resizeEvent keeps it there when the window
    // changes size.
    m_sorter->setGeometry(m_scroll->geometry());
    // Done before the selection callback is set, so choosing the starting page does not trigger a
    // page change.
    m_sorter->SelectPage(m_document->Slides().GetCurrentSlideNum());
    // The sorter's page is the one the page commands act on.
    m_sorter->OnPageSelected = [this](int32_t index) {
        // A negative index means no selection, and the current page needs no change; both are
        // ignored.
        if (index >= 0 && index != m_document->Slides().GetCurrentSlideNum())
            Run([&] { m_document->GoToPageIndex(index); });
    };
    m_sorter->OnPageChosen = [this](TSlideSorterForm &, int32_t index) { ClosePageSorter(index); };
    m_scroll->hide();
    m_sorter->show();
    m_sorter->setFocus();
    Action(QStringLiteral("mniPageSorter"))->setChecked(true);
    // Disabled while the sorter covers the page; ClosePageSorter enables it again.
    m_fcsFileMenu->setEnabled(false);
    if (OnPageSorterShown)
        OnPageSorterShown(true);
}

// Closes the sorter and goes to the given page, or stays where it is for -1. With three pages, 2
// opens the last one, 3 is refused and leaves the sorter open, and -1 only closes it.
void TLayoutWindow::ClosePageSorter(int32_t index)
{
    if (!m_sorter || index >= m_document->Slides().GetSlideCount())
        return;
    // The sorter may be closing from its own double click: it goes once that has returned.
    m_sorter->hide();
    m_sorter->deleteLater();
    // The widget lives on until the event loop deletes it, but with the pointer cleared the rest
    // of the window already treats the sorter as closed.
    m_sorter = nullptr;
    Action(QStringLiteral("mniPageSorter"))->setChecked(false);
    m_fcsFileMenu->setEnabled(true);
    // The page area is visible again before the page is changed and placed, so placing works with
    // the scroll area in its final state.
    m_scroll->show();
    if (index != -1)
        Run([&] {
            m_document->GoToPageIndex(index);
            m_document->PlaceCurrentPage();
        });
    Relayout();
    if (OnPageSorterShown)
        OnPageSorterShown(false);
}

// Without a sorter the answer is -1, the same value ClosePageSorter takes as no page.
int32_t TLayoutWindow::PageSorterSelectedPage() const
{
    return m_sorter ? m_sorter->GetSelectedPage() : -1;
}

// This and the two methods after it keep an open sorter in step with page changes. With none open
// there is nothing to do, since a new sorter is built from the pages as they are then.
void TLayoutWindow::RemovePageThumbnail(int32_t index)
{
    if (m_sorter)
        m_sorter->RemoveThumbnail(index);
}

void TLayoutWindow::InsertPageThumbnail(int32_t index)
{
    if (m_sorter)
        m_sorter->InsertThumbnail(index);
}

void TLayoutWindow::ReloadPageSorter()
{
    if (m_sorter)
        m_sorter->Reload();
}


void TLayoutWindow::BuildInsertMenu()
{
    tnewchild &doc = *m_document;
    m_insertMenu = m_menuBar->addMenu(QStringLiteral("Insert"));
    QMenu *i = m_insertMenu;
    // The names do not follow the captions: View1 belongs to Insert and its handler View1Click,
    // while the View menu is View3.
    i->menuAction()->setObjectName(QStringLiteral("View1"));
    AddAction(i, QStringLiteral("mniNewSlide"), QStringLiteral("New Page"),
              [&doc] { TLayoutEditCommands(doc).mniNewSlideClick(); });
    i->addSeparator();
    QMenu *plots = i->addMenu(QStringLiteral("2D Plot"));
    plots->menuAction()->setObjectName(QStringLiteral("mniInsert2DPlot"));
    // The position in both arrays is the plot kind handed on to the command, from 0 for a dot plot
    // to 4 for a surface, so entries must be moved in both arrays together and never for
    // appearance alone.
    const char *kinds[] = {"mniInsertDotPlot", "mniInsertDensityPlot", "mniInsertContour", "mniInsertColorDotPlot",
                           "mniInsertSurface"};
    const QString captions[] = {QStringLiteral("Dot Plot"), QStringLiteral("Density Plot"), QStringLiteral("Contour"),
                                QStringLiteral("Color Dot Plot"), QStringLiteral("Surface")};
    for (uint8_t kind = 0; kind < 5; ++kind)
        AddAction(plots, QString::fromLatin1(kinds[kind]), captions[kind], [this, &doc, kind] {
            // The chooser is read at the click and not when the menu is built. That matters
            // because it is assigned only after this loop, and it may be replaced later.
            TLayoutInsertCommands commands(doc);
            commands.Choose2DPlots = m_plotChooser;
            commands.Open2DPlotClick(kind);
        });
    m_plotChooser = [this](uint8_t kind, QList<TPlotEntry> &entries) { return Choose2DPlots(kind, entries); };
    // Without a histogram chooser: a histogram of the current data file.
    AddAction(i, QStringLiteral("mniInsertHistogram"), QStringLiteral("Histogram"), [this, &doc] {
        TLayoutInsertCommands commands(doc);
        commands.ChooseHistograms = m_histogramChooser;
        commands.mniInsertHistogramClick();
    });
    // The insert tool's plots: in the band, through the same dialogs as the menu's.
    InsertPlotInBand = [this](const TInsertToolAction &action, const TRect &band, TundoCollection &undo) {
        // The undo steps go into the collection of the caller, EndBand, which stores it as one
        // entry for the whole gesture.
        TLayoutInsertCommands commands(*m_document);
        commands.Choose2DPlots = m_plotChooser;
        commands.ChooseHistograms = m_histogramChooser;
        if (action.Kind == TInsertToolAction::Histogram)
            commands.insert1DPlot(band, {-1, -1}, false, false, nullptr, &undo);
        else if (action.Kind == TInsertToolAction::Plot2D)
            commands.insert2DPlot(action.PlotKind, band, false, false, &undo, nullptr, {-1, -1});
    };
    AddAction(i, QStringLiteral("mniInsertData"), QStringLiteral("Data"), [&doc] { doc.mniInsertDataClick(); });
    AddAction(i, QStringLiteral("mniInsertTextBox"), QStringLiteral("Text Box"),
              [&doc] { TLayoutInsertCommands(doc).InsertTextBox(TRect()); });
    AddAction(i, QStringLiteral("mniInsertPicture"), QStringLiteral("Picture"), [this, &doc] {
        TLayoutInsertCommands commands(doc);
        // May be empty; View1Click disables the entry in that case.
        commands.ChoosePicture = m_pictureChooser;
        commands.mniInsertPictureClick();
    });
    // Which objects can be inserted depends on the document's present state, so the entries are
    // set at each opening.
    connect(i, &QMenu::aboutToShow, this, &TLayoutWindow::View1Click);
}

void TLayoutWindow::BuildViewMenu()
{
    tnewchild &doc = *m_document;
    m_viewMenu = m_menuBar->addMenu(QStringLiteral("View"));
    QMenu *v = m_viewMenu;
    v->menuAction()->setObjectName(QStringLiteral("View3"));
    QMenu *bars = v->addMenu(QStringLiteral("Toolbars"));
    bars->menuAction()->setObjectName(QStringLiteral("mniViewToolbars"));
    // The position of a name is the toolbar number given to Shown and SetShown. View3Click repeats
    // this list in the same order, and the two must stay alike.
    const char *names[] = {"mniViewTlbStandard", "mniViewTlbIns", "mniViewTlbGat"};
    const QString captions[] = {QStringLiteral("Standard"), QStringLiteral("Insertable Objects"),
                                QStringLiteral("Gating")};
    for (int bar = 0; bar < 3; ++bar) {
        // The new state comes from asking the toolbar and not from the entry's tick, so a toolbar
        // that was closed elsewhere is shown by the first click.
        QAction *action = AddAction(bars, QString::fromLatin1(names[bar]), captions[bar], [this, bar] {
            if (m_toolbars.Shown && m_toolbars.SetShown)
                m_toolbars.SetShown(bar, !m_toolbars.Shown(bar));
        });
        action->setCheckable(true);
    }
    QAction *master = AddAction(v, QStringLiteral("mniToggleMasterSlide"), QStringLiteral("Master Page"),
                                [&doc] { TLayoutEditCommands(doc).mniToggleMasterSlideClick(); });
    // Qt changes the tick by itself at each click; View3Click sets it from the document when the
    // menu next opens, so it cannot drift from the true state.
    master->setCheckable(true);
    AddAction(v, QStringLiteral("mniPageSorter"), QStringLiteral("Page Sorter"), [this] { mniPageSorterClick(); })
        ->setCheckable(true);
    connect(v, &QMenu::aboutToShow, this, &TLayoutWindow::View3Click);
}

void TLayoutWindow::View1Click()
{
    const TInsertMenuState s = TLayoutEditCommands(*m_document).View1Click();
    Action(QStringLiteral("mniNewSlide"))->setEnabled(s.NewPage);
    Action(QStringLiteral("mniInsert2DPlot"))->setEnabled(s.Plot2D);
    Action(QStringLiteral("mniInsertHistogram"))->setEnabled(s.Histogram);
    Action(QStringLiteral("mniInsertData"))->setEnabled(s.Data);
    Action(QStringLiteral("mniInsertTextBox"))->setEnabled(s.TextBox);
    // Pictures need two things: a page that takes them and a chooser that can supply one.
    Action(QStringLiteral("mniInsertPicture"))->setEnabled(s.Picture && bool(m_pictureChooser));
}

void TLayoutWindow::View3Click()
{
    const char *names[] = {"mniViewTlbStandard", "mniViewTlbIns", "mniViewTlbGat"};
    // Both functions are required, one to read the state and one to change it. Without them the
    // entries are disabled and unticked, and the test also keeps the empty function from being
    // called.
    const bool linked = m_toolbars.Shown && m_toolbars.SetShown;
    for (int bar = 0; bar < 3; ++bar) {
        QAction *action = Action(QString::fromLatin1(names[bar]));
        action->setEnabled(linked);
        action->setChecked(linked && m_toolbars.Shown(bar));
    }
    Action(QStringLiteral("mniToggleMasterSlide"))->setChecked(m_document->Slides().IsMasterSlideShown());
    Action(QStringLiteral("mniPageSorter"))->setChecked(m_document->IsPageSorterShown());
}

// Adds one entry per plot set up in the dialog to what the list already holds. On cancel it
// returns false and leaves the list alone.
bool TLayoutWindow::Choose2DPlots(uint8_t kind, QList<TPlotEntry> &entries)
{
    Topendotform dialog(this);
    dialog.setWindowTitle(QStringLiteral("Open 2D Plots"));
    dialog.GateManager = m_document->GetGateManager();
    dialog.PlotKind = kind;
    dialog.LabelSets = m_document->GetParamLabelSets();
    dialog.Layout = m_document.get();
    // The dialog gets the type names from the shared list, in the order in which plot kinds are
    // numbered there.
    QStringList typeNames;
    plot2DTypeNames(typeNames);
    dialog.SetPlotTypeNames(typeNames);
    if (!dialog.Execute())
        return false;
    TDotInfoList &list = dialog.GetDotInfoList();
    for (int n = 0; n < list.Count(); ++n) {
        const Tdotinfo *info = list.GetItem(n);
        entries.append(TPlotEntry{info->FileName, info->xparm, info->yparm, info->GateFormula});
    }
    return true;
}

// A drag usually starts from a child such as the grid, so descendants of the list window count as
// well. A null or foreign source is refused, which keeps other layouts' lists out.
bool TLayoutWindow::AcceptsDragSource(QObject *source) const
{
    auto *widget = qobject_cast<QWidget *>(source);
    return widget && m_fileList && (widget == m_fileList.data() || m_fileList->isAncestorOf(widget));
}

bool TLayoutWindow::autosaveLayout(const QString &folder)
{
    // Uses the same object whose Allowed flag is lowered while a paste runs.
    return m_autorecovery.Save(*m_document, m_document->SaveOptions(), folder);
}

void TLayoutWindow::UpdateFcsFileMenu()
{
    // Export needs a current data file, and its dialog.
    bool hasFile = false;
    // If the question raises an error, the flag keeps its starting value of false and Export stays
    // disabled.
    Run([&] { hasFile = m_document->HasCurrentFcs(); });
    Action(QStringLiteral("Export1"))
        ->setEnabled(hasFile && LayoutBatchWindows().Offers(ILayoutBatchWindows::TWindow::ExportData));
}

void TLayoutWindow::UpdateEditMenu()
{
    // Filled in by the document; if that fails, Run shows the error and the entries are set from
    // the values this structure starts with.
    IBaseLayout::TEditMenuState s;
    Run([&] { m_document->UpdateEditMenu(s); });
    // Snap to Grid waits for its command.
    const auto set = [this](const char *name, bool enabled, bool runs, const QString &caption = {}) {
        // An entry is enabled only when the document allows it and a command stands behind it, so
        // Snap stays disabled whatever the document says. An empty caption leaves the present text
        // in place.
        QAction *action = Action(QString::fromLatin1(name));
        if (!caption.isEmpty())
            action->setText(caption);
        action->setEnabled(enabled && runs);
    };
    set("mniEditUndo", s.Undo, true, s.UndoCaption);
    set("mniEditDelete", s.Delete, true, s.DeleteCaption);
    set("mniEditCut", s.Cut, true, s.CutCaption);
    set("mniEditCopy", s.Copy, true, s.CopyCaption);
    set("mniEditPaste", s.Paste, true, s.PasteCaption);
    set("mniEditDup", s.Duplicate, true, s.DuplicateCaption);
    set("mniCopyAsPicture", s.CopyAsPicture, true);
    set("mniEditSelectAll", s.SelectAll, true);
    set("mniEditSnap", s.Snap, false);
    set("mniGrouping", s.Grouping, true);
    set("mniGroup", s.Group, true);
    set("mniUngroup", s.Ungroup, true);
    set("mniEditAlign", s.Align, true);
    set("mniBackground", s.Background, true);
    set("mniDeleteSlide", s.DeletePage, true);
}

// Files, keywords and folder are passed again at each call, before the window is shown, so a list
// that was closed for a while does not open with old contents.
void TLayoutWindow::ShowFileList()
{
    TFileListForm &list = FileListWindow();
    list.SetFiles(*m_document->GetFileList());
    list.SetKeywords(m_document->GetKeywordList());
    list.SetKeywordFolder(m_document->GetKeywordDir());
    list.ShowList(false);
}

void TLayoutWindow::StepFiles(bool next, bool allObjects)
{
    // With an empty list there is no next or previous file, so the user is told and the document
    // is not asked to step.
    if (m_document->GetFileList()->isEmpty()) {
        Notifier().Information(kCaption, QStringLiteral("No files in the file list"));
        return;
    }
    if (allObjects)
        next ? m_document->NextFileOnAll() : m_document->PrevFileOnAll();
    else
        next ? m_document->NextFileOnSelected() : m_document->PrevFileOnSelected();
}

void TLayoutWindow::ChangeFile(bool allObjects)
{
    // For the selection the document handles the whole command, including the question for a file.
    // Only the change on all objects asks for the name here.
    if (!allObjects) {
        m_document->mniFcsChangeClick();
        return;
    }
    const QString name = AskForDataFile(m_document->GetLastUsedDir());
    if (name.isEmpty())
        return;
    m_document->FcsFiles().IncrementFiles(name, 0, true, false);
    // Stored after the change, so a file that could not be used does not alter the folder where
    // the next dialog starts.
    m_document->SetLastUsedDir(QFileInfo(name).absolutePath());
}

// ---- the page area's size and place -------------------------------------------------------

namespace
{
// One maker serves all layout windows. Until it is installed it is empty, and SyncInPlaceEditor
// then creates no editor.
TLayoutWindow::TInPlaceEditorMaker &InPlaceEditorMaker()
{
    static TLayoutWindow::TInPlaceEditorMaker maker;
    return maker;
}
} // namespace

void TLayoutWindow::SetInPlaceEditorMaker(TInPlaceEditorMaker maker)
{
    InPlaceEditorMaker() = std::move(maker);
}

// Keeps at most one editor widget, laid over the object that is being edited in place. It is
// called at the end of Relayout, so the widget follows scrolling areas, moves and page changes
// through that one path.
void TLayoutWindow::SyncInPlaceEditor()
{
    tslide *page = m_document->Slides().GetCurrentSlide();
    TOnSlideContainer *active = nullptr;
    if (page && InPlaceEditorMaker())
        for (const auto &c : m_document->Containers())
            if (c->IsVisible() && c->GetResizeMakerState() == cs_ActiveInPlace && page->ContainsControl(c.get()) &&
                c->Containee()) {
                // The first match is enough, since there is only one editor widget to place.
                active = c.get();
                break;
            }
    QObject *object = active ? active->Containee() : nullptr;
    // An editor is kept as long as the object stays the same, so a new layout does not lose what
    // is being typed. If the object changed, the old widget goes first, and a null object leaves
    // none.
    if (object != m_inPlaceObject || !m_inPlaceEditor) {
        delete m_inPlaceEditor;
        m_inPlaceEditor = nullptr;
        m_inPlaceObject = object;
        if (object)
            m_inPlaceEditor = InPlaceEditorMaker()(object, m_page);
    }
    // Covers both no active object and a maker that returned nothing for it. Beyond this test
    // there is an active container, because an editor is only made for one.
    if (!m_inPlaceEditor)
        return;
    const TRect b = active->BoundsRect();
    // The editor is a child of the page area, so the scroll position is added: a container at 70
    // with the bar at 30 is placed at 100.
    m_inPlaceEditor->setGeometry(b.Left + HorzScrollPos(), b.Top + VertScrollPos(), b.Width(), b.Height());
    m_inPlaceEditor->show();
}

// Places the page and then sizes the page area so that everything on it can be reached. It is the
// common last step after gestures, resizing and inserting.
void TLayoutWindow::Relayout()
{
    // Comes first, because all rectangles read below depend on where the page and its containers
    // are put.
    m_document->PlaceCurrentPage();
    // Without a page nothing scrolls: the prompt lies in the visible area.
    if (!m_document->Slides().GetCurrentSlide()) {
        m_page->resize(m_scroll->viewport()->size());
        m_page->update();
        SyncInPlaceEditor();
        return;
    }
    const TRect page = m_document->Slides().GetCurrentSlide() ? m_document->Slides().GetCurrentSlide()->GetSlideRect()
                                                              : m_document->CalcSlideRect(nullptr);
    // The page and every visible container keep a margin of 10. With a page ending at 600, a
    // container at 580 and the bar at 60, the right edge is the larger of 610 and 650, so 650.
    int32_t right = page.Right + 10, bottom = page.Bottom + 10;
    const int32_t h = HorzScrollPos(), v = VertScrollPos();
    for (const auto &c : m_document->Containers())
        if (c->IsVisible()) {
            right = std::max(right, c->BoundsRect().Right + h + 10);
            bottom = std::max(bottom, c->BoundsRect().Bottom + v + 10);
        }
    const QSize viewport = m_scroll->viewport()->size();
    // Never smaller than the viewport, so the background fills the visible area even around a
    // small page.
    m_page->resize(std::max(right, viewport.width()), std::max(bottom, viewport.height()));
    m_page->update();
    SyncInPlaceEditor();
}

void TLayoutWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The sorter covers the scroll area but is not managed by the layout, so it has to be resized
    // by hand.
    if (m_sorter)
        m_sorter->setGeometry(m_scroll->geometry());
    Relayout();
}

void TLayoutWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The viewport gets its real size only when the window is shown, so measurements made before
    // that are repeated.
    Relayout();
}

void TLayoutWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The same event also announces losing the activation; the second test lets only the gain
    // reach the document.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_document->Activated();
}

// ---- the rubber band ---------------------------------------------------------------------------

void TLayoutWindow::EndBand(const TRect &band)
{
    // Turns a finished rubber band into the action of the chosen insert tool: nothing, a
    // selection, or a new object filling the band.
    tslide *page = m_document->Slides().GetCurrentSlide();
    if (!page)
        return;
    const TInsertToolAction action = InsertToolActionFor(m_document->QueryInsertTool());
    switch (action.Kind) {
    case TInsertToolAction::Nothing:
        return;
    case TInsertToolAction::Select:
        // Selecting changes no content, so this branch returns without an undo entry and without
        // ending the insert tool.
        if (auto *support = SupportInterfaceOf<IsupportsWithAccess>(page))
            support->SelectInRect(band, cs_Selected);
        return;
    default:
        break;
    }
    // Collects the steps of the insertion and is stored only if it holds any, so a cancelled
    // dialog leaves no empty step in the undo list.
    auto undo = std::make_unique<TundoCollection>(action.Caption);
    Run([&] {
        if (action.Kind == TInsertToolAction::TextBox) {
            // A click places a box of the default size at the point.
            TRect place = band;
            // Either side under 4 counts as a click: a band of 2 by 100 gives a default box at its
            // top left corner, while one of 4 by 4 is used as drawn. Without user options the band
            // is kept, as no default size is known.
            TUserOptions *options = m_document->GetUserOptions();
            if ((band.Width() < 4 || band.Height() < 4) && options)
                place = m_document->DefaultPlacement(options->FcsTextBoxOptions.DefaultSize, {band.Left, band.Top});
            m_document->openNewTextBoxForm(place, m_document->GetInternalIdManager()->NextID(), undo.get(), options);
        }
        else if (InsertPlotInBand)
            InsertPlotInBand(action, band, *undo);
    });
    // Called even if the insertion failed or was cancelled, because Run has already dealt with the
    // error. The callback is copied first, so it stays valid if it replaces itself.
    if (const TInsertDoneCallback done = m_document->GetInsertDoneCallback())
        done(m_document.get());
    if (undo->Items.Count() > 0)
        m_document->GetUndoManager()->AddItem(std::move(undo));
    Relayout();
}

// ---- ILayoutView ---------------------------------------------------------------------------

int32_t TLayoutWindow::HorzScrollPos() const
{
    // The document may ask before the scroll area has been made; the answer is then 0, as for an
    // unscrolled page.
    return m_scroll ? m_scroll->horizontalScrollBar()->value() : 0;
}

int32_t TLayoutWindow::VertScrollPos() const
{
    return m_scroll ? m_scroll->verticalScrollBar()->value() : 0;
}

QObject *TLayoutWindow::HorzScrollBar()
{
    return m_scroll->horizontalScrollBar();
}

QObject *TLayoutWindow::VertScrollBar()
{
    return m_scroll->verticalScrollBar();
}

// The size of the visible part without the scroll bars, which is the space the document has for
// placing its page.
TPoint TLayoutWindow::ClientSize() const
{
    if (!m_scroll)
        return {0, 0};
    const QSize size = m_scroll->viewport()->size();
    return {size.width(), size.height()};
}

int TLayoutWindow::PixelsPerInch() const
{
    return logicalDpiX();
}

void TLayoutWindow::Invalidate()
{
    if (m_page)
        m_page->update();
}

// Calls must come in pairs: until updates are allowed again the page area paints nothing. Qt
// repaints it by itself when they are switched back on.
void TLayoutWindow::SetDrawingSuspended(bool suspended)
{
    if (m_page)
        m_page->setUpdatesEnabled(!suspended);
}

TRect TLayoutWindow::BoundsRect() const
{
    return TRect::FromQRect(geometry());
}

void TLayoutWindow::SetBoundsRect(const TRect &rect)
{
    setGeometry(rect.ToQRect());
}

void TLayoutWindow::CaptionChanged()
{
    const QString &name = m_document->LayoutFileName;
    // The file name is shown in angle brackets as stored, and a layout without a name becomes
    // <untitled>.
    setWindowTitle(QLatin1Char('<') + (name.isEmpty() ? QStringLiteral("untitled") : name) + QLatin1Char('>'));
}

void TLayoutWindow::BringToolWindowsToFront()
{
    // Tests for visibility so that only an open list is raised.
    if (m_fileList && m_fileList->isVisible())
        m_fileList->raise();
}

TFCSLoaded *TLayoutWindow::FilesInMemoryWindow() const { return m_filesInMemory.data(); }

void TLayoutWindow::RefreshFilesInMemory()
{
    if (m_filesInMemory)
        m_filesInMemory->RefreshList();
}

// Opens the window or brings the existing one forward. It is made and linked once; later calls
// only refresh its list.
void TLayoutWindow::ShowFilesInMemory()
{
    if (!m_filesInMemory) {
        m_filesInMemory = new TFCSLoaded(this);
        TFCSLoaded::TLayoutLink link;
        // The links ask the document anew at each use instead of storing its answers. This one
        // also allows for the document being gone and then reports no manager.
        link.Manager = [this] { return m_document ? m_document->GetFcsManager() : nullptr; };
        link.NamedCurrent = [this] { return m_document->LastOpenedFcs; };
        link.ReportedCurrent = [this] { return m_document->FcsFiles().GetCurrentFcs(false, false, true); };
        link.Activated = [this] {
            Run([this] { m_document->SetSelectionState(2); });
            m_page->update();
        };
        // At the top left of the part of the page in view.
        m_filesInMemory->move(m_scroll->viewport()->mapToGlobal(QPoint(8, 8)));
        // Given after every function has been filled in, since the link is moved into the window
        // and cannot be completed afterwards.
        m_filesInMemory->SetLayoutLink(std::move(link));
    } else {
        m_filesInMemory->RefreshList();
    }
    // A plain show leaves a minimised window minimised, so that case needs its own call.
    if (m_filesInMemory->isMinimized())
        m_filesInMemory->showNormal();
    else
        m_filesInMemory->show();
    m_filesInMemory->raise();
}

// isOpen tells a caller whether a null result comes from a window that is not showing or from one
// without a selection.
Tfcs *TLayoutWindow::FilesInMemorySelection(bool &isOpen)
{
    isOpen = m_filesInMemory && m_filesInMemory->isVisible();
    return isOpen ? m_filesInMemory->SelectedFcs() : nullptr;
}

// Returns true and replaces the keywords only when the user accepts. Cancel and failure both
// return false and leave them as they were.
bool TLayoutWindow::ChooseListKeywords(QStringList &keywords, const std::vector<const Tfcs *> &headers)
{
    try {
        Tkeyworddlg dialog(m_fileList ? static_cast<QWidget *>(m_fileList.data()) : this);
        dialog.KeywordDir = m_document->GetKeywordDir();
        dialog.SetMultiSelect(true);
        dialog.SetSelected(keywords);
        // Headers that are null are left out, so the dialog gets only files it can read keywords
        // from.
        std::vector<const Tfcs *> read;
        for (const Tfcs *header : headers)
            if (header)
                read.push_back(header);
        dialog.LoadFromFcsList(read);
        if (!dialog.Execute())
            return false;
        keywords = dialog.SelectedKeywords;
        return true;
    } catch (const Exception &e) {
        // Errors are shown here with their own introduction and not passed to Run, because the
        // caller, the list window, expects a plain yes or no.
        Notifier().Error(kCaption, QStringLiteral("Could not launch keyword dialog.  The error was ") + e.Message());
    } catch (const std::exception &e) {
        Notifier().Error(kCaption, QStringLiteral("Could not launch keyword dialog.  The error was ") +
                                       QString::fromLocal8Bit(e.what()));
    }
    return false;
}

// ---- ILayoutPrompts ------------------------------------------------------------------------

bool TLayoutWindow::AskExportData(Tfcs &file, const QList<int32_t> &parameters, TExportDataInfo &info)
{
    // The export dialog belongs to the registered batch windows, the same ones UpdateFcsFileMenu
    // asks before it enables Export.
    return LayoutBatchWindows().ExecuteExportData(this, *m_document, file, parameters, info);
}

std::function<bool(double)> TLayoutWindow::ExportProgress(const QString &destFile)
{
    // Shown only when the export takes longer than half a second. Modal for the whole
    // program: no window may close the layout or change its files while the export runs.
    auto dialog = std::make_shared<QProgressDialog>(QStringLiteral("Exporting to ") + destFile,
                                                    QStringLiteral("Cancel"), 0, 1000, this);
    dialog->setWindowTitle(QStringLiteral("Export Data"));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setMinimumDuration(500);
    // Left open at the end value, so the dialog goes only when the last copy of the returned
    // function does. That shared ownership is needed because a std::function can be copied.
    dialog->setAutoClose(false);
    dialog->setValue(0);
    return [dialog](double fraction) {
        // A fraction of 0.25 gives 250, and 1.0 gives 999 and not 1000, because reaching the
        // maximum would reset the dialog. A false return tells the export that the user cancelled.
        dialog->setValue(std::clamp(int(fraction * 1000), 0, 999));
        return !dialog->wasCanceled();
    };
}

bool TLayoutWindow::AskOpenDataFile(const QString &folder, QString &fileName, int &kindChoice)
{
    TFileChooserRequest request;
    request.Title = QStringLiteral("Open FCS file");
    // All three choices match every file; they serve only to let the user name the format, which
    // is returned through the filter index.
    request.Filter = QStringLiteral("FCS|*.*|6Quor|*.*|4Quor|*.*");
    request.InitialDir = folder;
    request.DefaultExt = QStringLiteral("fcs");
    const TFileChooserResult result = FileChooser().Choose(request, this);
    if (!result.Accepted || result.FileNames.isEmpty())
        return false;
    fileName = result.FileNames.first();
    kindChoice = result.FilterIndex;
    return true;
}

// Returns an empty string for cancel and also for a name that is no existing file, so callers need
// only one test before opening it.
QString TLayoutWindow::AskForDataFile(const QString &folder)
{
    TFileChooserRequest request;
    request.Title = QStringLiteral("Open");
    request.Filter = QStringLiteral("All Files (*.*)|*.*|FCS Files (*.fcs)|*.fcs");
    request.InitialDir = folder;
    request.DefaultExt = QStringLiteral("fcs");
    const TFileChooserResult result = FileChooser().Choose(request, this);
    if (!result.Accepted || result.FileNames.isEmpty() || !QFileInfo(result.FileNames.first()).isFile())
        return {};
    return result.FileNames.first();
}

QString TLayoutWindow::AskSaveDataFile(const QString &title, const QString &fileName)
{
    TFileChooserRequest request;
    request.Title = title;
    request.Filter = QStringLiteral("FCS files (*.fcs)|*.fcs|All files (*.*)|*.*");
    request.FileName = fileName;
    request.DefaultExt = QStringLiteral("fcs");
    request.Mode = TFileChooserRequest::TMode::Save;
    // The chooser asks about existing files, so the caller can write to the returned name without
    // asking again.
    request.OverwritePrompt = true;
    const TFileChooserResult result = FileChooser().Choose(request, this);
    return result.Accepted && !result.FileNames.isEmpty() ? result.FileNames.first() : QString();
}

bool TLayoutWindow::AskLayoutSaveName(QString &fileName, tSaveLayoutOptions &options, const QString &folder)
{
    TsaveLayoutForm dialog(this);
    dialog.SetFileName(fileName);
    dialog.SetFolder(folder);
    dialog.SetOptions(options);
    // An accepted dialog with an empty name counts as cancelled. Name and options are both written
    // only after this test, so a cancel leaves the caller's values alone.
    if (!dialog.Execute() || dialog.FileName().isEmpty())
        return false;
    fileName = dialog.FileName();
    options.Assign(dialog.Options());
    return true;
}

// The options serve as starting values and as the result; they change only when the dialog is
// accepted.
bool TLayoutWindow::AskDropPlots(const QString &fileName, bool several, TDropPlotOptions &options)
{
    Topendropplotform dialog(this);
    dialog.SetOptions(options);
    dialog.SetSeveral(several);
    dialog.SetFileName(fileName);
    if (!dialog.Execute())
        return false;
    options.Assign(dialog.Options());
    return true;
}

bool TLayoutWindow::AskQuorParamCount(const QString &path, qint64, int &count)
{
    // The dialog starts with the given count, or with 8 if that is zero or negative, and allows 1
    // to 4096. The count is written back only on OK, so a cancel returns false and leaves it
    // unchanged.
    bool ok = false;
    const int answer = QInputDialog::getInt(this, QStringLiteral("6Quor"),
                                            QStringLiteral("Number of parameters in %1:").arg(QFileInfo(path).fileName()),
                                            count > 0 ? count : 8, 1, 4096, 1, &ok);
    if (ok)
        count = answer;
    return ok;
}

void TLayoutWindow::Beep()
{
    QApplication::beep();
}
