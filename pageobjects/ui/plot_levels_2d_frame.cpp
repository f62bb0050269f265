/*
 * Edits the contour levels of a 2D plot's record in place, with no working copy to commit or roll
 * back. SetOptions hands over the record and loading fills the controls; from then on the handlers
 * change the record, refill the grid where its contents may differ and call DoChange to announce
 * the edit. The list being viewed (lstWhichLevelColl) is independent of the list the plot uses
 * (comWhichCollToUse), so one can be edited while the other is drawn. The grid's model holds
 * borrowed pointers and is reset after an edit, since edits go straight to the level list and
 * bypass the model.
 */
#include "pageobjects/ui/plot_levels_2d_frame.h"

#include "pageobjects/plotoptions/plot_options_fcs2d.h"
#include "pageobjects/ui/contour_level_dialogs.h"
#include "platform/notify/notifier.h"
#include "platform/ui/color_combo.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <limits>

namespace
{
const QString kErrorCaption = QStringLiteral("Error");
// These numbers must match the order of the entries added to lstWhichLevelColl, because
// PercentileShown compares the list's current row with them.
constexpr int kAbsoluteRow = 0, kPercentileRow = 1;
constexpr int kValueColumn = 0, kColorColumn = 1;

QColor ToQColor(TColor c)
{
    // TColor keeps red in its lowest byte, then green, then blue: 0xFF8000 gives red 0, green 128,
    // blue 255. Bits above the low 24 are dropped.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
} // namespace

// One row per level of the shown list: its value, and its colour as the plot will draw it
// under the record's colouring. Only the colour cells of "color" can be chosen.
class TLevelsModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void Show(const TPlotOptionsFcs2D *options, const TContourLevelColl *levels)
    {
        // The pointers may change only between the begin and end calls, so that the view never
        // asks for rows of a list that has been swapped. Passing the same pointers again is the
        // normal way to make the view reread a list after an edit.
        beginResetModel();
        m_options = options;
        m_levels = levels;
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // The table is flat: a valid parent is a cell, and cells have no children. Without a list
        // the grid is simply empty.
        return parent.isValid() || !m_levels ? 0 : m_levels->Count();
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 2; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // The row is checked against the current count, because the list can shrink before the
        // model is reset.
        if (!m_levels || !m_options || index.row() < 0 || index.row() >= m_levels->Count())
            return {};
        if (index.column() == kValueColumn && role == Qt::DisplayRole)
            return m_levels->Items(index.row()).Value;
        // The options work out the colour, so grayscale and black & white show what they make of
        // the level instead of its stored colour.
        if (index.column() == kColorColumn && role == Qt::BackgroundRole)
            return ToQColor(m_options->LevelColor(*m_levels, index.row()));
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Leaving out ItemIsEnabled greys the colour cells when the colouring is not "color".
        // ChooseLevelColor tests the colouring again itself and does not rely on this flag.
        if (index.column() == kColorColumn && (!m_options || m_options->useColor != uc_Color))
            return Qt::ItemIsSelectable;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return section == kValueColumn ? QStringLiteral("Value") : QStringLiteral("Color");
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    const TPlotOptionsFcs2D *m_options = nullptr;
    const TContourLevelColl *m_levels = nullptr;
};

TPlotOptions2DLevelsFrame::TPlotOptions2DLevelsFrame(QWidget *parent) : TfrmOptionsTemplate(parent)
{
    setObjectName(QStringLiteral("PlotOptions2DLevelsFrame"));
    comWhichCollToUse = new QComboBox(this);
    comWhichCollToUse->setObjectName(QStringLiteral("comWhichCollToUse"));
    comWhichCollToUse->addItems({QStringLiteral("Absolute"), QStringLiteral("Percentile")});
    comColoring = new QComboBox(this);
    comColoring->setObjectName(QStringLiteral("comColoring"));
    // The position of an entry is cast to TUseColor and back, so this order must follow the
    // numeric values of that enum.
    comColoring->addItems({QStringLiteral("color"), QStringLiteral("grayscale"), QStringLiteral("black & white")});
    lstWhichLevelColl = new QListWidget(this);
    lstWhichLevelColl->setObjectName(QStringLiteral("lstWhichLevelColl"));
    lstWhichLevelColl->addItems({QStringLiteral("Absolute"), QStringLiteral("Percentile")});
    lstWhichLevelColl->setMaximumWidth(110);
    m_model = new TLevelsModel(this);
    grdLevels = new QTableView(this);
    grdLevels->setObjectName(QStringLiteral("grdLevels"));
    grdLevels->setModel(m_model);
    grdLevels->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLevels->setSelectionMode(QAbstractItemView::SingleSelection);
    grdLevels->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLevels->verticalHeader()->hide();
    grdLevels->horizontalHeader()->setStretchLastSection(true);
    const auto button = [this](const QString &caption, const char *name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Keeps the Enter key in a surrounding dialog from pressing one of these buttons when it
        // has the focus.
        b->setAutoDefault(false);
        return b;
    };
    btnAddLevel = button(QStringLiteral("Add..."), "btnAddLevel");
    btnRemoveLevel = button(QStringLiteral("Remove..."), "btnRemoveLevel");
    btnDefaults = button(QStringLiteral("Defaults..."), "btnDefaults");
    btnIncrements = button(QStringLiteral("Increments..."), "btnIncrements");

    auto *useRow = new QHBoxLayout;
    useRow->addWidget(new QLabel(QStringLiteral("Use "), this));
    useRow->addWidget(comWhichCollToUse);
    useRow->addWidget(new QLabel(QStringLiteral("levels on plots."), this));
    useRow->addStretch(1);
    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(new QLabel(QStringLiteral("Display the levels in:"), this));
    colorRow->addWidget(comColoring);
    colorRow->addStretch(1);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {btnAddLevel, btnRemoveLevel, btnDefaults, btnIncrements})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto *lists = new QHBoxLayout;
    lists->addWidget(lstWhichLevelColl);
    lists->addWidget(grdLevels, 1);
    lists->addLayout(buttons);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(useRow);
    outer->addLayout(colorRow);
    outer->addLayout(lists, 1);

    // The activated signal comes from user choices and not from setCurrentIndex, so loading the
    // controls does not store anything through this handler.
    connect(comWhichCollToUse, &QComboBox::activated, this, [this](int index) {
        if (Updating || !m_options)
            return;
        const bool absolute = index == 0;
        if (m_options->useContourLevelAbs == absolute)
            return;
        m_options->useContourLevelAbs = absolute;
        DoChange();
    });
    connect(comColoring, &QComboBox::activated, this, [this](int index) {
        if (Updating || !m_options || index < 0)
            return;
        // Choosing the current entry again announces no change, although the grid is still
        // refilled below.
        if (m_options->useColor != TUseColor(index))
        {
            m_options->useColor = TUseColor(index);
            DoChange();
        }
        FillLevels();
    });
    // Unlike activated, currentRowChanged also fires when the row is set from code, as FillLevels
    // does. Switching the list changes which levels are shown and leaves useContourLevelAbs alone.
    connect(lstWhichLevelColl, &QListWidget::currentRowChanged, this, [this] {
        FillLevels();
        DoChange();
    });
    connect(grdLevels, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == kColorColumn)
            ChooseLevelColor(index.row());
    });
    connect(btnAddLevel, &QPushButton::clicked, this, &TPlotOptions2DLevelsFrame::AddLevel);
    connect(btnRemoveLevel, &QPushButton::clicked, this, &TPlotOptions2DLevelsFrame::RemoveLevel);
    connect(btnDefaults, &QPushButton::clicked, this, &TPlotOptions2DLevelsFrame::DefaultLevels);
    connect(btnIncrements, &QPushButton::clicked, this, &TPlotOptions2DLevelsFrame::IncrementLevels);
}

void TPlotOptions2DLevelsFrame::SetOptions(TPlotOptionsFcs2D *options)
{
    m_options = options;
    Reload();
}

void TPlotOptions2DLevelsFrame::LoadControls()
{
    if (!m_options)
    {
        // Without a record the model must let go of its old pointers, which may refer to a record
        // that is going away.
        m_model->Show(nullptr, nullptr);
        return;
    }
    // A stored value outside the three entries is shown as the nearest one; the record itself is
    // not corrected here.
    comColoring->setCurrentIndex(std::clamp(int(m_options->useColor), 0, 2));
    comWhichCollToUse->setCurrentIndex(m_options->useContourLevelAbs ? 0 : 1);
    FillLevels();
}

bool TPlotOptions2DLevelsFrame::PercentileShown() const
{
    // With no row chosen currentRow is -1, which counts as the absolute list.
    return lstWhichLevelColl->currentRow() == kPercentileRow;
}

TContourLevelColl *TPlotOptions2DLevelsFrame::ShownLevels() const
{
    if (!m_options)
        return nullptr;
    // The result points into the record itself, so edits through it act directly on the plot's
    // levels. It is null exactly when there is no record, which is why callers test just the
    // pointer.
    return PercentileShown() ? &m_options->contourLevelCollPer : &m_options->contourLevelCollAbs;
}

void TPlotOptions2DLevelsFrame::FillLevels()
{
    if (lstWhichLevelColl->currentRow() < 0)
    {
        // Selecting refills through the list's own notice.
        const bool was = Updating;
        // Setting the row runs the currentRowChanged handler at once, which calls this method
        // again, now with a valid row. Updating marks that as loading. The earlier value is put
        // back instead of false, because a caller may already have had it set.
        Updating = true;
        lstWhichLevelColl->setCurrentRow(kAbsoluteRow);
        Updating = was;
    }
    m_model->Show(m_options, ShownLevels());
}

void TPlotOptions2DLevelsFrame::AddLevel()
{
    TContourLevelColl *levels = ShownLevels();
    if (!levels)
        return;
    QList<qint32> values;
    QList<TColor> colors;
    for (int i = 0; i < levels->Count(); ++i)
    {
        // The dialog receives the values and colours already in the list, in matching positions.
        values << levels->Items(i).Value;
        colors << levels->Items(i).color;
    }
    TAddContourLevelForm dialog(this);
    dialog.SetLevels(values, colors);
    // A percentile level lies between 1 and 100; an absolute one has no upper limit but that of
    // the type.
    dialog.SetRange(1, PercentileShown() ? 100 : std::numeric_limits<qint32>::max());
    if (!dialog.Execute())
        return;
    levels->Add(dialog.GetColor(), dialog.GetValue());
    // Adding does not promise a position, so sorting restores the ascending order before the grid
    // is refilled.
    levels->SortByValue();
    FillLevels();
    DoChange();
}

void TPlotOptions2DLevelsFrame::ChooseLevelColor(int row)
{
    TContourLevelColl *levels = ShownLevels();
    // The null test on levels also covers m_options, so it has to stay ahead of the useColor test.
    if (!levels || row < 0 || row >= levels->Count() || m_options->useColor != uc_Color)
        return;
    for (;;)
    {
        const std::optional<TColor> chosen = TColorCombo::PickColor(levels->Items(row).color, this);
        if (!chosen)
            return;
        const int user = levels->IndexWhere([&](const TContourLevel &l) { return l.color == *chosen; });
        // The level's own row is let through, so confirming its present colour is not refused as a
        // duplicate.
        if (user >= 0 && user != row)
        {
            Notifier().Error(kErrorCaption, QStringLiteral("The selected color is already being used for another level."));
            continue;
        }
        levels->Items(row).color = *chosen;
        FillLevels();
        DoChange();
        return;
    }
}

void TPlotOptions2DLevelsFrame::RemoveLevel()
{
    TContourLevelColl *levels = ShownLevels();
    if (!levels)
        return;
    // The last level is refused before the selection is looked at, so the message appears even
    // when no row is selected.
    if (levels->Count() == 1)
    {
        Notifier().Error(kErrorCaption,
                         QStringLiteral("The contour level cannot be removed because there must be at least one level."));
        return;
    }
    // Without a current cell the row is -1 and nothing happens. Refilling resets the model and
    // with it the current cell, so a further removal needs a new selection.
    const int row = grdLevels->currentIndex().row();
    if (row < 0 || row >= levels->Count())
        return;
    levels->Delete(row);
    FillLevels();
    DoChange();
}

void TPlotOptions2DLevelsFrame::DefaultLevels()
{
    TContourLevelColl *levels = ShownLevels();
    if (!levels)
        return;
    // Percentages above 100 could never be reached: the percentile list gets the levels a
    // new plot has.
    if (PercentileShown())
        levels->SetDefaultPercentileLevels();
    else
        levels->SetDefaultLevels();
    FillLevels();
    DoChange();
}

void TPlotOptions2DLevelsFrame::IncrementLevels()
{
    TContourLevelColl *levels = ShownLevels();
    if (!levels)
        return;
    // The highest present level is offered as the starting point. An empty list leaves 0, which is
    // replaced by 100 below.
    qint32 highest = 0;
    for (int i = 0; i < levels->Count(); ++i)
        highest = std::max(highest, levels->Items(i).Value);
    if (highest == 0)
        highest = 100;
    TTwoDLevelsIncrementForm dialog(this);
    // The upper limit depends on the list: percentiles stop at 100, absolute levels at 100000.
    dialog.SetHighestMax(PercentileShown() ? 100 : 100000);
    dialog.SetHighest(highest);
    if (!dialog.Execute())
        return;
    levels->FillIncrements(dialog.GetIncrement(), dialog.GetHighest());
    FillLevels();
    DoChange();
}
