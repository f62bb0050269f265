/*
 * Edits a plot's quadrant cross: its visibility, type, colour, vertices and links. The basic frame
 * writes simple fields straight into the borrowed quad, and the complete frame adds a vertex grid,
 * a link to another plot's quad and links from quarters to regions. Vertex edits travel from the
 * cell editor through the delegate to the frame, which converts between shown and stored units.
 * Region links are text lines in a borrowed string list, from which the combo boxes are rebuilt
 * after a choice. The choices of plots must be set before a quad is loaded into the complete
 * frame.
 */
#include "pageobjects/ui/quad_options_frames.h"

#include "analysis/gates/gate_manager.h"
#include "analysis/gates/quad_gate_link.h"
#include "fcsdata/fcs_file.h"
#include "foundation/text_routines.h"
#include "platform/error.h"
#include "platform/format/number_format.h"
#include "platform/notify/notifier.h"
#include "platform/ui/color_combo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace
{
// Sets the object name and returns the same pointer with its own type, so a widget can be created,
// named and assigned in one expression.
template <class W>
W *Named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

const QColor kReadOnlyCell(0xC0, 0xC0, 0xC0); // silver

// The position in this array is the quarter's number, used as the grid row, in the combo box names
// and on the left of the region link lines. Reordering the names would change the meaning of
// stored links.
const char *const kQuarterNames[8] = {"Upper Left", "Upper Right", "Lower Left", "Lower Right",
                                      "Upper",      "Lower",       "Left",       "Right"};

// The vertex cells take digits (and a sign, so that a negative value can be refused with its
// message); the frame hears each keystroke and the end of the edit.
class TVertexDelegate : public QStyledItemDelegate
{
public:
    explicit TVertexDelegate(TQuadOptionsCompleteFrame *frame) : QStyledItemDelegate(frame), m_frame(frame) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        auto *edit = new QLineEdit(parent);
        // The pattern also accepts an empty text and a lone minus sign, so VertexEditEnded has to
        // cope with text that is not a number.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), edit));
        const int row = index.row(), column = index.column();
        // The frame is the connection's context object, and row and column are captured by value
        // because the model index is valid only for the moment.
        QObject::connect(edit, &QLineEdit::textEdited, m_frame,
                         [frame = m_frame, row, column](const QString &text) { frame->VertexTyped(row, column, text); });
        return edit;
    }
    // The model is deliberately left alone: the frame decides whether the text is accepted and
    // writes the cells itself, which lets it refuse a negative value.
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        const QString text = static_cast<QLineEdit *>(editor)->text();
        m_frame->VertexEditEnded(index.row(), index.column(), text);
    }

private:
    TQuadOptionsCompleteFrame *m_frame;
};

// Room of the parameter: its $PnR, 256 without a file or a usable range.
int32_t ParameterRange(const Tfcs *fcs, int32_t parameter)
{
    if (!fcs)
        return 256;
    try
    {
        const int32_t range = fcs->GetParamRange(parameter);
        // A zero or negative range would break the divisions in the vertex conversion, so it is
        // replaced as well as a failed lookup.
        return range > 0 ? range : 256;
    }
    catch (const Exception &)
    {
        return 256;
    }
}
} // namespace

// ---- TQuadOptionsBasicFrame -------------------------------------------------------------------

TQuadOptionsBasicFrame::TQuadOptionsBasicFrame(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("QuadOptionsBasicFrame"));
    chkShowQuad = Named(new QCheckBox(QStringLiteral("Show quadrants"), this), "chkShowQuad");
    comType = Named(new QComboBox(this), "comType");
    comType->addItems({QStringLiteral("Standard"), QStringLiteral("Floating")});
    ccbColor = Named(new TColorCombo(this), "ccbColor");
    auto *form = new QFormLayout;
    form->addRow(QString(), chkShowQuad);
    form->addRow(QStringLiteral("Type"), comType);
    form->addRow(QStringLiteral("Line color"), ccbColor);
    m_extra = new QWidget(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(form);
    outer->addWidget(m_extra, 1);

    connect(chkShowQuad, &QCheckBox::clicked, this, [this](bool on) {
        if (m_loading || !m_quad)
            return;
        m_quad->visible = on;
        Changed();
    });
    connect(ccbColor, &TColorCombo::colorChosen, this, [this](int32_t color) {
        if (m_loading || !m_quad)
            return;
        m_quad->quadColor = color;
        Changed();
    });
    connect(comType, &QComboBox::activated, this, &TQuadOptionsBasicFrame::comTypeChange);
    // The frame stays disabled until LoadControls receives a quad.
    setEnabled(false);
}

void TQuadOptionsBasicFrame::LoadControls(Tquad *quad)
{
    m_quad = quad;
    setEnabled(m_quad != nullptr);
    if (!m_quad)
        return;
    // While this flag is set the handlers ignore signals from the controls, so loading neither
    // writes to the quad nor announces a change.
    m_loading = true;
    chkShowQuad->setChecked(m_quad->visible);
    comType->setCurrentIndex(m_quad->QuadType() == qt_floating ? 1 : 0);
    ccbColor->SetColor(m_quad->quadColor);
    m_loading = false;
}

void TQuadOptionsBasicFrame::Changed()
{
    if (m_onChange)
        m_onChange();
}

void TQuadOptionsBasicFrame::comTypeChange(int index)
{
    if (m_loading || !m_quad || index < 0)
        return;
    const tQuadType type = index == 1 ? qt_floating : qt_standard;
    if (type == m_quad->QuadType())
        return;
    // A standard cross has straight lines, so its arms are aligned with the centre first. With the
    // centre at (100, 120), an upper end at (130, 0) moves to (100, 0) and a right end at (255,
    // 90) to (255, 120). Going to floating needs no such step, since a straight cross is also a
    // valid floating one.
    if (type == qt_standard)
    {
        // Straight through the centre, each arm end keeping its other coordinate.
        std::array<TDblPoint, 5> p = m_quad->Points();
        const TDblPoint c = p[Tquad::kCentre];
        p[Tquad::kUpper].X = c.X;
        p[Tquad::kLower].X = c.X;
        p[Tquad::kRight].Y = c.Y;
        p[Tquad::kLeft].Y = c.Y;
        m_quad->SetPoints(p);
    }
    m_quad->SetQuadType(type);
    Changed();
    // Called after the quad has its new points and type, because the complete frame rereads both
    // to refresh its cells.
    TypeChanged();
}

// ---- TfrmQuadLink -------------------------------------------------------------------------------

TfrmQuadLink::TfrmQuadLink(QWidget *parent) : TfrmOptionsTemplate(parent)
{
    setObjectName(QStringLiteral("frmQuadLink"));
    cmbPlotNames = Named(new QComboBox(this), "cmbPlotNames");
    imgPlot = Named(new QLabel(this), "imgPlot");
    imgPlot->setMinimumSize(200, 150);
    imgPlot->setAlignment(Qt::AlignCenter);
    imgPlot->setFrameShape(QFrame::StyledPanel);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Link To Plot:"), cmbPlotNames);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(form);
    outer->addWidget(imgPlot, 1);
    connect(cmbPlotNames, &QComboBox::activated, this, &TfrmQuadLink::PlotChosen);
}

void TfrmQuadLink::SetPlotLinkChoices(tQuadLinkColl *choices)
{
    m_choices = choices;
    // Rebuilding the list must not look like a user's choice, so the combo box is silent until the
    // method ends.
    const QSignalBlocker block(cmbPlotNames);
    cmbPlotNames->clear();
    // This entry takes index 0, so the plot at position i of the choices sits at combo index i +
    // 1. The other methods of this class convert with that offset.
    cmbPlotNames->addItem(QStringLiteral("No Link"));
    for (int i = 0; m_choices && i < m_choices->Count(); ++i)
        cmbPlotNames->addItem(m_choices->GetLinkItem(i)->PlotName);
    cmbPlotNames->setCurrentIndex(0);
    ShowPicture(-1);
}

void TfrmQuadLink::SetQuad(Tquad *quad)
{
    // A link can only be shown by looking it up among the choices, so SetPlotLinkChoices has to
    // come first, with a collection that is not null.
    if (!m_choices)
        throw Exception(QStringLiteral("Cannot set Quad without setting QuadLinkColl"));
    m_quad = quad;
    Reload();
}

void TfrmQuadLink::LoadControls()
{
    if (!m_quad || !m_choices)
        return;
    // LinkTo holds a plot ID, not a position, and -1 means unlinked. A choice of -1 lands on "No
    // Link" after the offset below.
    const int choice = m_quad->LinkTo == -1 ? -1 : m_choices->IndexOfKey(m_quad->LinkTo);
    const QSignalBlocker block(cmbPlotNames);
    cmbPlotNames->setCurrentIndex(choice + 1);
    ShowPicture(choice);
}

void TfrmQuadLink::RefreshPicture()
{
    // The picture is scaled to the label's size at the time of drawing, so it can be drawn again
    // here once that size has changed.
    ShowPicture(cmbPlotNames->currentIndex() - 1);
}

void TfrmQuadLink::ShowPicture(int choice)
{
    // A choice of -1, or one outside the collection, hides the picture area.
    if (!m_choices || choice < 0 || choice >= m_choices->Count())
    {
        imgPlot->clear();
        imgPlot->setVisible(false);
        return;
    }
    const QPicture &picture = m_choices->GetLinkItem(choice)->Picture;
    const QRect bounds = picture.boundingRect();
    // Before the first layout the label may be smaller than its minimum, so the image gets at
    // least 200 by 150 pixels.
    const QSize room = imgPlot->size().expandedTo(imgPlot->minimumSize());
    QPixmap image(room);
    image.fill(Qt::white);
    // An empty picture would cause a division by zero below; it leaves a plain white image.
    if (bounds.width() > 0 && bounds.height() > 0)
    {
        QPainter painter(&image);
        // Scaling is set before the translation, so the shift is in the picture's own units. With
        // bounds of 400 by 300 at (10, 20) and room for 200 by 150, the factors are 0.5 and the
        // corner (10, 20) lands at (0, 0). The axes are scaled separately, so the proportions can
        // change.
        painter.scale(double(room.width()) / bounds.width(), double(room.height()) / bounds.height());
        painter.translate(-bounds.topLeft());
        painter.drawPicture(0, 0, picture);
    }
    imgPlot->setPixmap(image);
    imgPlot->setVisible(true);
}

void TfrmQuadLink::PlotChosen(int index)
{
    if (Updating || !m_quad || !m_choices || index < 0)
        return;
    const int choice = index - 1;
    // The plot's ID is stored instead of its position; "No Link" becomes -1.
    m_quad->LinkTo = choice >= 0 && choice < m_choices->Count() ? m_choices->GetLinkItem(choice)->PlotID : -1;
    ShowPicture(choice);
    // The quad already carries the new link when the general change is announced, and OnLinkChange
    // follows so that the owner can lock or unlock its controls.
    DoChange();
    if (OnLinkChange)
        OnLinkChange();
}

// ---- TLinkExplanationForm -------------------------------------------------------------------------

TLinkExplanationForm::TLinkExplanationForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TLinkExplanationForm"));
    setWindowTitle(QStringLiteral("What is quadrant linking?"));
    const auto label = [this](const QString &text, const char *name, bool bold = false) {
        auto *l = Named(new QLabel(text, this), name);
        l->setWordWrap(true);
        if (bold)
        {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        return l;
    };
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(label(
        QStringLiteral("There are two types of quadrant linking: quad to quad, and quad to region."), "lblTypes"));
    outer->addWidget(label(QStringLiteral("Quad to Quad linking"), "lblQuadToQuad", true));
    outer->addWidget(label(QStringLiteral("The quadrants of this plot take on the properties of the quadrants of the "
                                          "other plot and can no longer be edited here: wherever the other plot's "
                                          "quadrants are moved, these follow their vertices."),
                           "lblQuadToQuadText"));
    outer->addWidget(label(QStringLiteral("Quad to Region linking"), "lblQuadToRegion", true));
    outer->addWidget(label(QStringLiteral("The region must have been made from a quadrant, or be a polygon or freeform "
                                          "region. Once linked it can no longer be moved or resized: it follows the "
                                          "vertices of this plot's quadrants."),
                           "lblQuadToRegionText"));
    outer->addWidget(label(QStringLiteral("The same object cannot be the target of more than one link."), "lblTarget"));
    outer->addWidget(label(QStringLiteral("For more information, please see the online help."), "lblHelp"));
    auto *close = Named(new QPushButton(QStringLiteral("Close"), this), "btnClose");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    outer->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    setMinimumWidth(420);
}

// ---- TQuadOptionsCompleteFrame ---------------------------------------------------------------------

TQuadOptionsCompleteFrame::TQuadOptionsCompleteFrame(QWidget *parent) : TQuadOptionsBasicFrame(parent)
{
    setObjectName(QStringLiteral("QuadOptionsCompleteFrame"));
    auto *vertices = new QGroupBox(QStringLiteral("Quadrant vertices"), m_extra);
    grdQuadPoints = Named(new QTableWidget(5, 2, vertices), "grdQuadPoints");
    grdQuadPoints->setHorizontalHeaderLabels({QStringLiteral("X Value"), QStringLiteral("Y Value")});
    // A row number doubles as the index into the quad's points, so these labels must keep the
    // order of the Tquad constants.
    grdQuadPoints->setVerticalHeaderLabels(
        {QStringLiteral("Center"), QStringLiteral("Top"), QStringLiteral("Right"), QStringLiteral("Bottom"), QStringLiteral("Left")});
    grdQuadPoints->setItemDelegate(new TVertexDelegate(this));
    grdQuadPoints->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdQuadPoints->setSelectionMode(QAbstractItemView::SingleSelection);
    // The other methods use item(r, c) without a null test, so the ten cells must exist from the
    // start.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 2; ++c)
            grdQuadPoints->setItem(r, c, new QTableWidgetItem);
    grdQuadPoints->setMinimumHeight(170);
    auto *vertexLayout = new QVBoxLayout(vertices);
    vertexLayout->addWidget(grdQuadPoints);

    auto *linking = new QGroupBox(QStringLiteral("Linking Options"), m_extra);
    lstLink = Named(new QListWidget(linking), "lstLink");
    lstLink->addItems({QStringLiteral("Quad to Quad"), QStringLiteral("Quad to Region")});
    lstLink->setMaximumWidth(130);
    pnlLink = Named(new QStackedWidget(linking), "pnlLink");
    frmQuadLink = new TfrmQuadLink(pnlLink);
    grdRegionLink = Named(new QTableWidget(8, 2, pnlLink), "grdRegionLink");
    grdRegionLink->setHorizontalHeaderLabels({QStringLiteral("Quadrant"), QStringLiteral("Link")});
    grdRegionLink->verticalHeader()->setVisible(false);
    grdRegionLink->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    for (int q = 0; q < 8; ++q)
    {
        auto *name = new QTableWidgetItem(QString::fromLatin1(kQuarterNames[q]));
        name->setFlags(Qt::ItemIsEnabled);
        grdRegionLink->setItem(q, 0, name);
        auto *combo = new QComboBox(grdRegionLink);
        combo->setObjectName(QStringLiteral("cmbRegionLink%1").arg(q));
        combo->setMaxVisibleItems(4);
        // The quarter number is captured by value, which ties each combo box to its row for good.
        connect(combo, &QComboBox::activated, this, [this, q](int index) { RegionChosen(q, index); });
        grdRegionLink->setCellWidget(q, 1, combo);
    }
    // The order of the pages matches the rows of lstLink, whose current row is passed directly to
    // the stack as the page index.
    pnlLink->addWidget(frmQuadLink);
    pnlLink->addWidget(grdRegionLink);
    btnWhatsThis = Named(new QPushButton(QStringLiteral("What's this?"), linking), "btnWhatsThis");
    btnWhatsThis->setAutoDefault(false);
    auto *left = new QVBoxLayout;
    left->addWidget(lstLink, 1);
    left->addWidget(btnWhatsThis);
    auto *linkLayout = new QHBoxLayout(linking);
    linkLayout->addLayout(left);
    linkLayout->addWidget(pnlLink, 1);

    auto *extra = new QHBoxLayout(m_extra);
    extra->setContentsMargins(0, 0, 0, 0);
    extra->addWidget(vertices, 2);
    extra->addWidget(linking, 3);

    LinkExplanation = new TLinkExplanationForm(this);
    connect(btnWhatsThis, &QPushButton::clicked, LinkExplanation, &QDialog::exec);
    connect(lstLink, &QListWidget::currentRowChanged, pnlLink, &QStackedWidget::setCurrentIndex);
    frmQuadLink->OnLinkChange = [this] { UpdateLinkedState(); };
    {
        const QSignalBlocker block(lstLink);
        lstLink->setCurrentRow(0);
    }
}

void TQuadOptionsCompleteFrame::SetFcs(const Tfcs *fcs, int32_t xParm, int32_t yParm)
{
    // These values determine range and scale but refresh nothing, so they should be set before
    // LoadControls fills the grid.
    m_fcs = fcs;
    m_xParm = xParm;
    m_yParm = yParm;
}

void TQuadOptionsCompleteFrame::SetRegionLinks(QStringList *links)
{
    // The list is borrowed and edited in place by RegionChosen. PlotID is compared while the
    // choices are built, so it has to be set before this call.
    m_links = links;
    BuildRegionChoices();
}

void TQuadOptionsCompleteFrame::SetPlotLinkChoices(tQuadLinkColl *choices)
{
    frmQuadLink->SetPlotLinkChoices(choices);
}

void TQuadOptionsCompleteFrame::SetChangeEvent(std::function<void()> onChange)
{
    TQuadOptionsBasicFrame::SetChangeEvent(onChange);
    // The link page announces changes through its own callback. Forwarding it gives the owner one
    // notice for both parts, and the callback is copied so that it does not depend on the
    // parameter's lifetime.
    frmQuadLink->OnChange = [onChange](TfrmOptionsTemplate &) {
        if (onChange)
            onChange();
    };
}

void TQuadOptionsCompleteFrame::LoadControls(Tquad *quad)
{
    // The base class must store the quad first, because the steps below read it through Quad(). A
    // null quad stops here with the frame disabled and the old cell texts left in place.
    TQuadOptionsBasicFrame::LoadControls(quad);
    if (!quad)
        return;
    ShowQuadPoints();
    // This throws if SetPlotLinkChoices has not supplied a collection.
    frmQuadLink->SetQuad(quad);
    SetCellStates();
    UpdateLinkedState();
}

void TQuadOptionsCompleteFrame::ResetLinkView()
{
    frmQuadLink->RefreshPicture();
    lstLink->setCurrentRow(0);
    pnlLink->setCurrentIndex(0);
}

int64_t TQuadOptionsCompleteFrame::ShownVertex(double stored, int32_t range, int decades)
{
    // Stored coordinates count 256 steps across the axis. On a linear axis with range 1024, a
    // stored 128 is shown as 512. With 4 decades the same 512 is divided by 256 units per decade,
    // giving 2, and is shown as 10 to the power 2, or 100.
    const double linear = stored * range / 256.0;
    if (decades > 0)
        return Round(std::pow(10.0, linear / (double(range) / decades)));
    return Round(linear);
}

int64_t TQuadOptionsCompleteFrame::StoredVertex(double shown, int32_t range, int decades)
{
    // Reverses ShownVertex: 100 on 4 decades gives 2 * 256 / 4 = 128. Zero and below have no
    // logarithm and go to the axis start. The range cancels out in the logarithmic case, so it is
    // not used here.
    if (decades > 0)
        return shown <= 0 ? 0 : Round(std::log10(shown) * 256.0 / decades);
    // Rounding to whole steps can move a typed value: with range 1024, 513 becomes 128.25, is
    // stored as 128 and will be shown as 512.
    return Round(shown / (double(range) / 256.0));
}

int32_t TQuadOptionsCompleteFrame::Range(int axis) const
{
    return ParameterRange(m_fcs, axis == 0 ? m_xParm : m_yParm);
}

int TQuadOptionsCompleteFrame::Decades(int axis) const
{
    const Tscale plot = axis == 0 ? XScale : YScale;
    // A result of 0 means linear to both conversion methods. Scales other than these two
    // logarithmic ones, and a missing file, are treated as linear.
    if (!m_fcs || (plot != scl_log4 && plot != scl_log3))
        return 0;
    const Tscale stated =
        ScaleFromPnE(m_fcs->GetKeywordValue(QStringLiteral("P%1E").arg(axis == 0 ? m_xParm : m_yParm)));
    // The file's own keyword must also state a logarithmic scale; otherwise the values are shown
    // as linear even on a logarithmic plot. The number of decades comes from the plot, so a
    // 3-decade plot of a 4-decade parameter uses 3.
    if (stated != scl_log4 && stated != scl_log3)
        return 0;
    return plot == scl_log4 ? 4 : 3;
}

void TQuadOptionsCompleteFrame::ShowQuadPoints()
{
    if (!Quad())
        return;
    // VertexTyped ignores calls while this is set, so filling the cells is not taken for typing.
    m_showing = true;
    const QSignalBlocker block(grdQuadPoints);
    const auto &points = Quad()->Points();
    const int32_t rx = Range(0), ry = Range(1);
    const int dx = Decades(0), dy = Decades(1);
    for (int r = 0; r < 5; ++r)
    {
        grdQuadPoints->item(r, 0)->setText(QString::number(ShownVertex(points[size_t(r)].X, rx, dx)));
        grdQuadPoints->item(r, 1)->setText(QString::number(ShownVertex(points[size_t(r)].Y, ry, dy)));
    }
    m_showing = false;
}

void TQuadOptionsCompleteFrame::SetCellStates()
{
    if (!Quad())
        return;
    const bool floating = Quad()->QuadType() == qt_floating;
    const QSignalBlocker block(grdQuadPoints);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 2; ++c)
        {
            // Top Y, Right X, Bottom Y and Left X lie on the border; the others of the arms move
            // only on a floating cross.
            const bool border = (r == Tquad::kUpper || r == Tquad::kLower) ? c == 1 : r != Tquad::kCentre && c == 0;
            // The centre is editable in both columns for either type. A floating cross adds Top X,
            // Right Y, Bottom X and Left Y; on a standard cross those follow the centre.
            const bool editable = r == Tquad::kCentre || (!border && floating);
            QTableWidgetItem *item = grdQuadPoints->item(r, c);
            item->setFlags(editable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                    : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setBackground(editable ? QBrush() : QBrush(kReadOnlyCell));
        }
}

void TQuadOptionsCompleteFrame::TypeChanged()
{
    // Switching to standard may have moved the arm ends, so the texts are refreshed along with the
    // editable state.
    SetCellStates();
    ShowQuadPoints();
}

void TQuadOptionsCompleteFrame::VertexTyped(int row, int column, const QString &text)
{
    if (m_showing || m_loading || !Quad() || row < 0 || row > 4 || column < 0 || column > 1)
        return;
    if (Quad()->QuadType() == qt_standard)
    {
        // The cross stays straight while typing.
        const QList<int> xRows{Tquad::kCentre, Tquad::kUpper, Tquad::kLower};
        const QList<int> yRows{Tquad::kCentre, Tquad::kRight, Tquad::kLeft};
        const QList<int> &rows = column == 0 ? xRows : yRows;
        if (rows.contains(row))
        {
            const QSignalBlocker block(grdQuadPoints);
            for (int r : rows)
                grdQuadPoints->item(r, column)->setText(text);
        }
    }
    Changed();
}

bool TQuadOptionsCompleteFrame::VertexEditEnded(int row, int column, const QString &text)
{
    if (!Quad() || row < 0 || row > 4 || column < 0 || column > 1)
        return false;
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    // Refilling from the quad undoes the typed text, including the copies VertexTyped made in
    // other rows.
    if (ok && value < 0)
    {
        Notifier().Error(QStringLiteral("Error"), QStringLiteral("The value must be greater than 0"));
        ShowQuadPoints();
        return false;
    }
    // The number is written back in plain form, so "007" becomes "7". Text that is not a number
    // skips this step, and WriteVertices keeps the stored coordinate for a cell it cannot read.
    if (ok)
    {
        const QSignalBlocker block(grdQuadPoints);
        grdQuadPoints->item(row, column)->setText(QString::number(value));
    }
    WriteVertices();
    return true;
}

void TQuadOptionsCompleteFrame::WriteVertices()
{
    // The caller has already checked that there is a quad. The whole grid is read back, not just
    // the edited cell, because on a standard cross the typed value was copied into other rows.
    const int32_t rx = Range(0), ry = Range(1);
    const int dx = Decades(0), dy = Decades(1);
    std::array<TDblPoint, 5> points = Quad()->Points();
    for (int r = 0; r < 5; ++r)
    {
        bool okX = false, okY = false;
        const double x = grdQuadPoints->item(r, 0)->text().toDouble(&okX);
        const double y = grdQuadPoints->item(r, 1)->text().toDouble(&okY);
        // Starting from the quad's present points means an unreadable cell keeps its coordinate
        // instead of becoming 0.
        if (okX)
            points[size_t(r)].X = double(StoredVertex(x, rx, dx));
        if (okY)
            points[size_t(r)].Y = double(StoredVertex(y, ry, dy));
    }
    // The points are set together, so the quad does not pass through a half-updated cross.
    Quad()->SetPoints(points);
}

void TQuadOptionsCompleteFrame::BuildRegionChoices()
{
    m_choices.clear();
    QList<QPair<int32_t, QString>> candidates;
    if (GateManager)
    {
        tintlist numbers;
        GateManager->GetGateNumbersByType({gt_polygon, gt_freeform}, 0, numbers);
        for (int i = 0; i < numbers.Count(); ++i)
        {
            const Tgate *gate = GateManager->FindGate(numbers.GetInt(i));
            if (!gate)
                continue;
            // A region that is already linked is offered only if its link comes from a quad and
            // names this plot. The cast gives null for another kind of link data, which rules that
            // region out.
            if (gate->IsLinked())
            {
                const auto *key = dynamic_cast<const tQuadGateLink *>(gate->Link.LinkData());
                if (!key || key->PlotID != PlotID)
                    continue;
            }
            candidates.append({gate->number, QStringLiteral("#") + QString::number(gate->number) + QLatin1Char(' ') +
                                                 gate->GetDescription()});
        }
    }
    // Finds a quarter's region in lines of the form "quarter=region": "2=15" links Lower Left to
    // region 15. A missing line or an unreadable number means no link, as does a stored -1.
    const auto linkedTo = [this](int q) -> int32_t {
        if (!m_links)
            return -1;
        for (const QString &line : std::as_const(*m_links))
            if (line.section(QLatin1Char('='), 0, 0).trimmed().toInt() == q)
            {
                bool ok = false;
                const int32_t gate = line.section(QLatin1Char('='), 1).trimmed().toInt(&ok);
                return ok ? gate : -1;
            }
        return -1;
    };
    // A region may serve just one quarter. With regions 5, 7 and 9 available and the lines "0=5"
    // and "1=7", quarter 0 is offered 5 and 9, quarter 1 is offered 7 and 9, and the rest are
    // offered 9 alone, besides "No Link".
    QList<int32_t> taken;
    for (int q = 0; q < 8; ++q)
        if (linkedTo(q) != -1)
            taken << linkedTo(q);
    for (int q = 0; q < 8; ++q)
    {
        QList<QPair<QString, int32_t>> list{{QStringLiteral("No Link"), -1}};
        const int32_t own = linkedTo(q);
        // A quarter's own region is taken, so the loop below would leave it out; it is added here
        // first. If the region no longer exists there is no such entry.
        if (const Tgate *gate = own != -1 && GateManager ? GateManager->FindGate(own) : nullptr)
            list.append({QStringLiteral("#") + QString::number(own) + QLatin1Char(' ') + gate->GetDescription(), own});
        for (const auto &c : std::as_const(candidates))
            if (!taken.contains(c.first))
                list.append({c.second, c.first});
        // The entries stay parallel to the rows of the combo box, so that a chosen index can be
        // turned back into a region number.
        m_choices.append(list);
    }
    ShowRegionLinks();
}

void TQuadOptionsCompleteFrame::ShowRegionLinks()
{
    for (int q = 0; q < 8; ++q)
    {
        auto *combo = static_cast<QComboBox *>(grdRegionLink->cellWidget(q, 1));
        // Clearing and refilling must not be reported as a choice by the user.
        const QSignalBlocker block(combo);
        combo->clear();
        // Row 0 is "No Link" and stays selected when the stored region is not among the entries.
        int current = 0;
        int32_t own = -1;
        for (const QString &line : m_links ? *m_links : QStringList())
            if (line.section(QLatin1Char('='), 0, 0).trimmed().toInt() == q)
                own = line.section(QLatin1Char('='), 1).trimmed().toInt();
        const auto &list = m_choices.value(q);
        for (int i = 0; i < list.size(); ++i)
        {
            combo->addItem(list[i].first);
            if (list[i].second == own)
                current = i;
        }
        combo->setCurrentIndex(current);
    }
}

void TQuadOptionsCompleteFrame::RegionChosen(int quarter, int index)
{
    if (!m_links || quarter < 0 || quarter > 7 || index < 0 || index >= m_choices.value(quarter).size())
        return;
    // The line is composed before BuildRegionChoices clears m_choices. Choosing "No Link" for
    // quarter 3 gives "3=-1", so the line stays in the list with a value that means unlinked.
    const QString line = QString::number(quarter) + QLatin1Char('=') + QString::number(m_choices[quarter][index].second);
    bool replaced = false;
    for (QString &existing : *m_links)
        if (existing.section(QLatin1Char('='), 0, 0).trimmed().toInt() == quarter)
        {
            existing = line;
            replaced = true;
        }
    if (!replaced)
        m_links->append(line);
    // One choice affects the other quarters: the new region disappears from their lists and the
    // one given up becomes available, so the combo boxes are rebuilt together before the change is
    // announced.
    BuildRegionChoices();
    Changed();
}

void TQuadOptionsCompleteFrame::UpdateLinkedState()
{
    // A quad that follows another plot's quad takes its properties from there, so these controls
    // are locked while LinkTo is set. The link page is left enabled, which lets the user return to
    // "No Link" and unlock them.
    const bool own = Quad() && Quad()->LinkTo == -1;
    chkShowQuad->setEnabled(own);
    comType->setEnabled(own);
    grdQuadPoints->setEnabled(own);
    ccbColor->setEnabled(own);
}
