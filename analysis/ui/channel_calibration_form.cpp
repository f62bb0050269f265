/*
 * Runs the two calibration dialogs and converts a calibration list to and from the bytes of a
 * ".cal" file. The list dialog edits its own m_list and redraws the grid from it after a change,
 * so a grid row number is also an index into the list. Its Add button opens the second dialog,
 * which turns the chosen plot, overlay and marker rows into one TChannelCalibrationItem, has that
 * item compute the regression, and hands it back for copying into the list. Layout, histograms and
 * parameters or calibrations must be set before Execute, which fills the widgets and then blocks
 * until the dialog closes.
 */
#include "analysis/ui/channel_calibration_form.h"

#include "analysis/overlays/histogram_tool_plot.h"
#include "analysis/overlays/stats_sources.h"
#include "fcsdata/fcs_file.h"
#include "foundation/layout_interfaces.h"
#include "platform/error.h"
#include "platform/format/number_format.h"
#include "platform/notify/notifier.h"
#include "platform/storage/atomic_file.h"
#include "platform/ui/file_chooser.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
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
#include <QRegularExpression>
#include <QSaveFile>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
const QString kListCaption = QStringLiteral("Channel Calibration");
const QString kEditCaption = QStringLiteral("New Calibration");
const QString kFilter = QStringLiteral("Calibration files (*.cal)|*.cal|All files (*.*)|*.*");
const QString kNoMarkers = QStringLiteral("<No markers defined>");

// Runs a slot's work and turns an Exception into a message box. Qt does not support exceptions
// leaving a slot, so handlers that may raise go through here. Other exception types are not
// caught.
template <class Action>
void Shown(const QString &caption, Action &&action)
{
    try {
        action();
    } catch (const Exception &e) {
        Notifier().Error(caption, e.Message());
    }
}

// The first run of digits in the text; 0 when there is none.
int FirstNumber(const QString &text)
{
    // Turns the shown texts back into numbers: "Parameter 12" gives 12, "Marker 3" gives 3, and
    // kNoMarkers, which has no digit, gives 0. A run of digits too long for an int also gives 0,
    // since toInt fails.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\d+")).match(text);
    return m.hasMatch() ? m.captured().toInt() : 0;
}

QLineEdit *Result(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    return edit;
}

// The "Marker" column offers "Marker 1" .. "Marker n" of the chosen plot.
class TMarkerDelegate final : public QStyledItemDelegate
{
public:
    // markerCount is called whenever an editor opens, so the choices follow the plot selected at
    // that moment and the delegate need not be told about a change.
    TMarkerDelegate(QObject *parent, std::function<int()> markerCount)
        : QStyledItemDelegate(parent), m_count(std::move(markerCount))
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Column 1 holds the typed molecules/bead value and keeps the standard editor.
        if (index.column() != 0)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto *combo = new QComboBox(parent);
        for (int i = 1; i <= m_count(); ++i)
            combo->addItem(QStringLiteral("Marker %1").arg(i));
        return combo;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // The type of the editor tells the columns apart here. A cell text that is not among the
        // choices, such as kNoMarkers, gives findText -1 and leaves the box without a selection.
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            combo->setCurrentIndex(combo->findText(index.data().toString()));
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // Without a selection the cell keeps its old text; writing the empty currentText would
            // erase it.
            if (combo->currentIndex() >= 0)
                model->setData(index, combo->currentText());
        } else {
            QStyledItemDelegate::setModelData(editor, model, index);
        }
    }

private:
    std::function<int()> m_count;
};
} // namespace

// ---- the ".cal" file -----------------------------------------------------------------------------

QByteArray CalibrationFileBytes(const TChannelCalibrationColl &list)
{
    TChannelCalibrationWrapper wrapper;
    wrapper.SetccColl(list);
    QBuffer bytes;
    // A QBuffer accepts writes only once it is open.
    bytes.open(QIODevice::WriteOnly);
    WriteComponentStream(bytes, wrapper);
    return bytes.data();
}

void ReadCalibrationFile(const QByteArray &bytes, TChannelCalibrationColl &list)
{
    // QBuffer needs a non-const array to work on. The copy shares its data with bytes, so it costs
    // next to nothing.
    QByteArray copy = bytes;
    QBuffer stream(&copy);
    stream.open(QIODevice::ReadOnly);
    // The wrapper itself and its calibrations (collection items); no other class is created.
    TChannelCalibrationWrapper wrapper;
    // Reads into a local wrapper, so an exception leaves before Assign and the caller's list keeps
    // its contents.
    ReadComponentStreamInto(stream, wrapper);
    list.Assign(wrapper.ccColl);
}

QString CalibrationEquation(const TChannelCalibrationItem &item)
{
    const QString pattern = QStringLiteral("####0.0#");
    // A negative intercept brings its own minus sign, so a plus is added just for zero and above.
    // The single space after it is common to both cases, which is why the positive form shows two
    // spaces before the number.
    return QStringLiteral("y = ") + FormatFloat(pattern, item.slope) + QStringLiteral("x") +
           (item.intercept >= 0 ? QStringLiteral(" + ") : QString()) + QStringLiteral(" ") +
           FormatFloat(pattern, item.intercept);
}

// ---- the new-calibration dialog ------------------------------------------------------------------

TEditChannelCalibForm::TEditChannelCalibForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EditChannelCalibForm"));
    setWindowTitle(kEditCaption);
    cmbParameter = new QComboBox(this);
    cmbParameter->setObjectName(QStringLiteral("cmbParameter"));
    nedDye = new QSpinBox(this);
    nedDye->setObjectName(QStringLiteral("nedDye"));
    // Zero can be entered here and in nedAntibodies. A zero antibody count is reported when
    // editing ends, and ReadInto guards its division against it.
    nedDye->setRange(0, 1000000);
    nedDye->setValue(1);
    nedAntibodies = new QSpinBox(this);
    nedAntibodies->setObjectName(QStringLiteral("nedAntibodies"));
    nedAntibodies->setRange(0, 1000000);
    nedAntibodies->setValue(1);
    chkUseCalibration = new QCheckBox(QStringLiteral("Use calibration"), this);
    chkUseCalibration->setObjectName(QStringLiteral("chkUseCalibration"));
    cmbPlot = new QComboBox(this);
    cmbPlot->setObjectName(QStringLiteral("cmbPlot"));
    imgPlot = new QLabel(this);
    imgPlot->setObjectName(QStringLiteral("imgPlot"));
    imgPlot->setFixedSize(200, 150);
    imgPlot->setFrameShape(QFrame::Box);
    nedPeaks = new QSpinBox(this);
    nedPeaks->setObjectName(QStringLiteral("nedPeaks"));
    nedPeaks->setRange(0, 100);
    nedPeaks->setValue(4);
    lstOverlays = new QListWidget(this);
    lstOverlays->setObjectName(QStringLiteral("lstOverlays"));
    grdPeaks = new QTableWidget(0, 2, this);
    grdPeaks->setObjectName(QStringLiteral("grdPeaks"));
    grdPeaks->setHorizontalHeaderLabels({QStringLiteral("Marker"), QStringLiteral("Molecules/Bead")});
    grdPeaks->horizontalHeader()->setStretchLastSection(true);
    // setItemDelegate does not take ownership, so the grid is also made the delegate's parent and
    // deletes it.
    grdPeaks->setItemDelegate(new TMarkerDelegate(grdPeaks, [this] { return MarkerCount(); }));
    btnCalculate = new QPushButton(QStringLiteral("Calculate"), this);
    btnCalculate->setObjectName(QStringLiteral("btnCalculate"));
    edtSlope = Result(this, "edtSlope");
    edtIntercept = Result(this, "edtIntercept");
    edtCorrelation = Result(this, "edtCorrelation");
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // OK stays disabled until Calculate has accepted the molecules/bead values.
    btnOk->setEnabled(false);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *head = new QFormLayout;
    head->addRow(QStringLiteral("Create calibration for "), cmbParameter);
    auto *ratio = new QHBoxLayout;
    ratio->addWidget(nedDye);
    ratio->addWidget(new QLabel(QStringLiteral(":"), this));
    ratio->addWidget(nedAntibodies);
    head->addRow(QStringLiteral("Dye molecules : Antibodies"), ratio);
    head->addRow(chkUseCalibration);
    auto *regression = new QGroupBox(QStringLiteral("Calculate regression"), this);
    auto *left = new QFormLayout;
    left->addRow(QStringLiteral("Calculate regression from"), cmbPlot);
    left->addRow(QStringLiteral("Number of peaks to use for regression"), nedPeaks);
    left->addRow(QStringLiteral("Overlay"), lstOverlays);
    auto *top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addWidget(imgPlot);
    auto *regressionBox = new QVBoxLayout(regression);
    regressionBox->addLayout(top);
    regressionBox->addWidget(grdPeaks);
    auto *calcRow = new QHBoxLayout;
    calcRow->addStretch();
    calcRow->addWidget(btnCalculate);
    regressionBox->addLayout(calcRow);
    auto *results = new QGroupBox(QStringLiteral("Results"), this);
    auto *resultsForm = new QFormLayout(results);
    resultsForm->addRow(QStringLiteral("Slope"), edtSlope);
    resultsForm->addRow(QStringLiteral("Y Intercept"), edtIntercept);
    resultsForm->addRow(QStringLiteral("Correlation coefficient"), edtCorrelation);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(regression);
    layout->addWidget(results);
    layout->addLayout(buttons);
    resize(560, 620);

    // Connected after the widgets have their starting values, so the constructor itself does not
    // trigger PlotChanged or PeaksChanged.
    connect(cmbPlot, &QComboBox::currentIndexChanged, this, [this] { Shown(kEditCaption, [this] { PlotChanged(); }); });
    connect(nedPeaks, &QSpinBox::valueChanged, this, [this] { PeaksChanged(); });
    // editingFinished comes on Enter or loss of focus, not per keystroke, so a 0 typed on the way
    // to another number is not reported.
    connect(nedAntibodies, &QSpinBox::editingFinished, this, [this] {
        if (nedAntibodies->value() == 0) {
            Notifier().Error(kEditCaption, QStringLiteral("Antibodies cannot be zero"));
            nedAntibodies->setFocus();
        }
    });
    connect(btnCalculate, &QPushButton::clicked, this, [this] { Shown(kEditCaption, [this] { Calculate(); }); });
    connect(btnOk, &QPushButton::clicked, this, &TEditChannelCalibForm::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TEditChannelCalibForm::~TEditChannelCalibForm() = default;

// The item gets the layout at once as well, not just when ReadInto runs.
void TEditChannelCalibForm::SetLayout(IBaseLayout *layout, const QList<QObject *> &histograms)
{
    m_layout = layout;
    m_item.Layout = layout;
    m_histograms = histograms;
}

// With no numbers left the box is empty, and ReadInto then stores forParm 0, because FirstNumber
// finds no digit in the empty text.
void TEditChannelCalibForm::SetParameters(const QList<int> &numbers)
{
    cmbParameter->clear();
    for (int n : numbers)
        cmbParameter->addItem(QStringLiteral("Parameter %1").arg(n));
    cmbParameter->setCurrentIndex(numbers.isEmpty() ? -1 : 0);
}

void TEditChannelCalibForm::Fill()
{
    // Clearing and refilling the box would emit currentIndexChanged with the list half built. The
    // blocker lasts to the end of the method, and PlotChanged is called once by hand instead.
    const QSignalBlocker block(cmbPlot);
    cmbPlot->clear();
    for (QObject *plot : m_histograms) {
        // A plot without the interface still gets a blank entry, because box index i must stand
        // for m_histograms[i].
        auto *tool = dynamic_cast<IHistogramToolPlot *>(plot);
        cmbPlot->addItem(tool ? tool->GetIdentifierText() : QString());
    }
    // The placeholder takes index 0 while m_histograms has size 0, so the range checks in
    // MarkerCount, PlotChanged and ReadInto reject it and it is never taken for a plot.
    if (m_histograms.isEmpty())
        cmbPlot->addItem(QStringLiteral("<No histograms available>"));
    cmbPlot->setCurrentIndex(0);
    PlotChanged();
    chkUseCalibration->setChecked(true);
}

bool TEditChannelCalibForm::Execute()
{
    Fill();
    return exec() == QDialog::Accepted;
}

// Gives 0 for the placeholder, for no selection and for an object without IStats1DPlot, so callers
// need no checks of their own.
int TEditChannelCalibForm::MarkerCount() const
{
    const int index = cmbPlot->currentIndex();
    if (index < 0 || index >= m_histograms.size())
        return 0;
    auto *plot = dynamic_cast<IStats1DPlot *>(m_histograms[index]);
    return plot ? plot->StatsMarkerCount() : 0;
}

// Rebuilds what depends on the chosen plot: the peak rows, the overlay list and the preview.
// Molecules/bead values typed for the previous plot are dropped.
void TEditChannelCalibForm::PlotChanged()
{
    const int index = cmbPlot->currentIndex();
    lstOverlays->clear();
    imgPlot->clear();
    // List and preview are already cleared at this point, so nothing of the previous plot stays on
    // show; the peak rows and nedPeaks are left as they are.
    if (index < 0 || index >= m_histograms.size())
        return;
    auto *stats = dynamic_cast<IStats1DPlot *>(m_histograms[index]);
    auto *tool = dynamic_cast<IHistogramToolPlot *>(m_histograms[index]);
    const int markers = MarkerCount();
    {
        // The grid is rebuilt by hand below. Letting valueChanged through would run PeaksChanged
        // early, while the old rows are still there. The spin box limits the value to its range,
        // so more than 100 markers give 100 rows.
        const QSignalBlocker block(nedPeaks);
        nedPeaks->setValue(markers);
    }
    // PeaksChanged fills only rows that are added, so going to 0 first makes it create them all
    // afresh.
    grdPeaks->setRowCount(0);
    PeaksChanged();
    // Replaces the "Marker 1" that PeaksChanged puts in new rows: a plot with three markers gets
    // "Marker 1", "Marker 2" and "Marker 3".
    for (int row = 0; row < grdPeaks->rowCount(); ++row)
        grdPeaks->item(row, 0)->setText(QStringLiteral("Marker %1").arg(row + 1));
    if (stats)
        for (int j = 0; j < stats->StatsOverlayCount(); ++j) {
            // Entries are added in overlay order and none is skipped, so the list row is the
            // zero-based overlay number that ReadInto stores. An overlay without a file shows its
            // number alone.
            QString text = QStringLiteral("Overlay #%1").arg(j + 1);
            if (IStatsFcsOverlay *fcs = stats->StatsOverlay(j).Fcs; fcs && fcs->StatsFile())
                text += QStringLiteral(" - ") + QFileInfo(fcs->StatsFile()->FileName).fileName() +
                        QStringLiteral(" (Parameter # %1)").arg(fcs->StatsXParam());
            lstOverlays->addItem(text);
        }
    if (lstOverlays->count() > 0)
        lstOverlays->setCurrentRow(0);
    if (tool) {
        const QPicture picture = tool->HistogramPicture();
        QPixmap pixmap(imgPlot->size());
        pixmap.fill(Qt::white);
        const QRect bounds = picture.boundingRect();
        // An empty picture would divide by zero in the scale; the preview then stays white.
        if (bounds.width() > 0 && bounds.height() > 0) {
            QPainter painter(&pixmap);
            // Painter transforms act on points in reverse order: the picture's top left corner is
            // first moved to the origin, then the result is scaled. Bounds of 400 x 300 starting
            // at (10, 20) give factors of 0.5 on the 200 x 150 label, and the point (10, 20) lands
            // on (0, 0). Width and height scale separately, so the picture fills the label and its
            // proportions may change.
            painter.scale(double(pixmap.width()) / bounds.width(), double(pixmap.height()) / bounds.height());
            painter.translate(-bounds.topLeft());
            painter.drawPicture(0, 0, picture);
        }
        imgPlot->setPixmap(pixmap);
    }
}

// Fits the grid to nedPeaks and keeps what was typed in the rows that remain. Going from 4 to 6
// creates rows 4 and 5; going from 6 to 4 deletes the last two with their values. Both cells of a
// new row get an item, which ReadInto relies on when it reads them without a null check.
void TEditChannelCalibForm::PeaksChanged()
{
    const int before = grdPeaks->rowCount();
    const int rows = nedPeaks->value();
    grdPeaks->setRowCount(rows);
    const QString marker = MarkerCount() > 0 ? QStringLiteral("Marker 1") : kNoMarkers;
    for (int row = before; row < rows; ++row) {
        grdPeaks->setItem(row, 0, new QTableWidgetItem(marker));
        grdPeaks->setItem(row, 1, new QTableWidgetItem(QString()));
    }
}

// Checks the rows before anything is changed and stops at the first bad one. Then the order
// matters: ReadInto puts the inputs into m_item, calcRegression works on them, and the result
// fields are read from the item last.
bool TEditChannelCalibForm::Calculate()
{
    for (int row = 0; row < grdPeaks->rowCount(); ++row) {
        const QTableWidgetItem *cell = grdPeaks->item(row, 1);
        // toInt accepts whole numbers only, so an empty cell, "12.5" and "1e3" are refused.
        // Surrounding spaces are trimmed first.
        bool ok = false;
        (cell ? cell->text().trimmed() : QString()).toInt(&ok);
        if (!ok) {
            Notifier().Error(kEditCaption, QStringLiteral("The molecules/bead value in row %1 must be a valid integer.")
                                               .arg(row + 1));
            return false;
        }
    }
    btnOk->setEnabled(true);
    ReadInto(m_item);
    m_item.calcRegression();
    const QString pattern = QStringLiteral("###0.0#");
    edtSlope->setText(FormatFloat(pattern, m_item.slope));
    edtIntercept->setText(FormatFloat(pattern, m_item.intercept));
    edtCorrelation->setText(FormatFloat(pattern, m_item.Correlation));
    return true;
}

// Copies the dialog's inputs into item and does not touch the results itself. Calculate uses it
// before the regression, and accept uses it again so that inputs changed since then are stored
// too.
void TEditChannelCalibForm::ReadInto(TChannelCalibrationItem &item) const
{
    item.forParm = FirstNumber(cmbParameter->currentText());
    item.useMe = chkUseCalibration->isChecked();
    // A ratio of 3 : 2 gives 1.5. Zero antibodies give 0.0 instead of a division by zero.
    item.pRatio = nedAntibodies->value() != 0 ? double(nedDye->value()) / double(nedAntibodies->value()) : 0.0;
    const int plot = cmbPlot->currentIndex();
    // Without a real plot the item keeps the histogram it had.
    if (plot >= 0 && plot < m_histograms.size())
        item.SetHistogram(m_histograms[plot]);
    // Zero-based, and -1 when the list has no current row.
    item.OverlayNum = lstOverlays->currentRow();
    item.Layout = m_layout;
    TRegressionItemArr points;
    // The two counts can differ: with no histogram PlotChanged returns early, leaving nedPeaks at
    // its starting 4 and the grid without rows. Testing both keeps item() from returning null.
    for (int row = 0; row < nedPeaks->value() && row < grdPeaks->rowCount(); ++row) {
        TRegressionItem point;
        // Marker numbers are shown from 1 and stored from 0: "Marker 3" becomes 2. The text for no
        // markers becomes -1.
        point.MarkerIndex = FirstNumber(grdPeaks->item(row, 0)->text()) - 1;
        point.KnownValue = grdPeaks->item(row, 1)->text().trimmed().toDouble();
        points.append(point);
    }
    item.SetRegressionPoints(points);
}

void TEditChannelCalibForm::accept()
{
    // If storing the inputs raises, the message is shown and QDialog::accept is not reached, so
    // the dialog stays open with its entries.
    try {
        ReadInto(m_item);
    } catch (const Exception &e) {
        Notifier().Error(kEditCaption, e.Message());
        return;
    }
    QDialog::accept();
}

// ---- the list dialog -----------------------------------------------------------------------------

TChannelCalibrationForm::TChannelCalibrationForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ChannelCalibrationForm"));
    setWindowTitle(kListCaption);
    grdCcItems = new QTableWidget(0, 7, this);
    grdCcItems->setObjectName(QStringLiteral("grdCcItems"));
    grdCcItems->setHorizontalHeaderLabels({QStringLiteral("Parameter #"), QStringLiteral("Equation"),
                                           QStringLiteral("F:P"), QStringLiteral("R"), QStringLiteral("Min."),
                                           QStringLiteral("# Decades"), QStringLiteral("Active")});
    grdCcItems->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grdCcItems->verticalHeader()->hide();
    grdCcItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    const auto button = [this](const char *caption, const char *name) {
        auto *b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    btnAdd = button("Add", "btnAdd");
    btnRemove = button("Remove", "btnRemove");
    btnSave = button("Save", "btnSave");
    btnLoad = button("Load", "btnLoad");
    btnOk = button("OK", "btnOk");
    // Enabled by the handlers once the list may differ from what was passed in.
    btnOk->setEnabled(false);
    btnCancel = button("Cancel", "btnCancel");
    auto *side = new QVBoxLayout;
    for (QPushButton *b : {btnAdd, btnRemove, btnSave, btnLoad})
        side->addWidget(b);
    side->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(grdCcItems, 1);
    top->addLayout(side);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnOk);
    bottom->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);
    resize(720, 300);

    connect(grdCcItems, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *cell) {
        // Filling the grid emits itemChanged as well, and m_filling keeps that from being taken
        // for a click. Column 6 is the "Active" check box, the one cell the user can change.
        if (m_filling || cell->column() != 6 || cell->row() >= m_list.Count())
            return;
        m_list.GetItem(cell->row())->useMe = cell->checkState() == Qt::Checked;
        btnOk->setEnabled(true);
    });
    connect(btnAdd, &QPushButton::clicked, this, [this] { Shown(kListCaption, [this] { AddClicked(); }); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { Shown(kListCaption, [this] { RemoveClicked(); }); });
    connect(btnSave, &QPushButton::clicked, this, [this] { Shown(kListCaption, [this] { SaveClicked(); }); });
    connect(btnLoad, &QPushButton::clicked, this, [this] { Shown(kListCaption, [this] { LoadClicked(); }); });
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TChannelCalibrationForm::~TChannelCalibrationForm() = default;

void TChannelCalibrationForm::SetLayout(IBaseLayout *layout, const QList<QObject *> &histograms)
{
    m_layout = layout;
    m_histograms = histograms;
}

void TChannelCalibrationForm::SetCalibrations(const TChannelCalibrationColl &list)
{
    // The dialog works on its own list, so Cancel needs no undo. The caller fetches the outcome
    // through Calibrations() after Execute returns true.
    m_list.Assign(list);
}

bool TChannelCalibrationForm::Execute()
{
    FillGrid();
    return exec() == QDialog::Accepted;
}

// Rebuilds the rows from m_list in list order. Call it after adding, removing or loading, because
// RemoveClicked and the check box handler use the grid row as list index.
void TChannelCalibrationForm::FillGrid()
{
    m_filling = true;
    grdCcItems->setRowCount(m_list.Count());
    for (int row = 0; row < m_list.Count(); ++row) {
        const TChannelCalibrationItem &c = *m_list.GetItem(row);
        const auto text = [&](int column, const QString &value) {
            auto *cell = new QTableWidgetItem(value);
            // The values come from the regression and its inputs and are for display, so editing
            // in place is switched off.
            cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
            grdCcItems->setItem(row, column, cell);
        };
        text(0, QString::number(c.forParm));
        text(1, CalibrationEquation(c));
        text(2, FloatToStr(c.pRatio));
        text(3, FormatFloat(QStringLiteral("0.0##"), c.Correlation));
        // The "Min." column shows what the calibration gives for an input of 0.
        text(4, FormatFloat(QStringLiteral("#####0.0#"), c.Convert(0)));
        text(5, FormatFloat(QStringLiteral("#0.0#"), c.numOfDecades));
        auto *active = new QTableWidgetItem;
        active->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        active->setCheckState(c.useMe ? Qt::Checked : Qt::Unchecked);
        grdCcItems->setItem(row, 6, active);
    }
    m_filling = false;
}

// With calibrations for parameters 2 and 5 the result is 1, 3, 4 and 6 to 20, in rising order. It
// is empty when all twenty are taken.
QList<int> TChannelCalibrationForm::FreeParameters() const
{
    QList<int> numbers;
    for (int n = 1; n <= 20; ++n)
        if (!m_list.FindForParm(n))
            numbers.append(n);
    return numbers;
}

void TChannelCalibrationForm::AddClicked()
{
    if (m_histograms.isEmpty()) {
        Notifier().Error(kListCaption, QStringLiteral("Error: No histograms open. Cannot generate a calibration"));
        return;
    }
    TEditChannelCalibForm form(this);
    form.SetLayout(m_layout, m_histograms);
    form.SetParameters(FreeParameters());
    if (!form.Execute())
        return;
    // The dialog is a local object, so its item is copied into a new list entry before it goes
    // away. Cancel returns earlier and leaves the list as it was.
    m_list.Add()->Assign(form.Item());
    FillGrid();
    btnOk->setEnabled(true);
}

void TChannelCalibrationForm::RemoveClicked()
{
    const int row = grdCcItems->currentRow();
    // currentRow is -1 when no cell is current, for instance in an empty grid.
    if (m_list.Count() == 0 || row < 0 || row >= m_list.Count())
        return;
    if (Notifier().Ask(kListCaption, QStringLiteral("Are you sure you want to remove the item?")) !=
        INotifier::Answer::Yes)
        return;
    m_list.Delete(row);
    FillGrid();
    btnOk->setEnabled(true);
}

void TChannelCalibrationForm::SaveClicked()
{
    QString name;
    // Answering anything but Yes to the replace question opens the chooser again, so another name
    // can be picked. Cancelling the chooser is the way out without saving.
    for (;;) {
        TFileChooserRequest request;
        request.Filter = kFilter;
        request.DefaultExt = QStringLiteral("cal");
        request.Mode = TFileChooserRequest::TMode::Save;
        const TFileChooserResult result = FileChooser().Choose(request, this);
        if (!result.Accepted || result.FileNames.isEmpty())
            return;
        name = result.FileNames.first();
        if (!QFileInfo::exists(name) ||
            Notifier().Ask(kListCaption, name + QStringLiteral(" already exists. Are you sure you want to replace it?")) ==
                INotifier::Answer::Yes)
            break;
    }
    // The bytes are complete before the file is opened, so an exception while writing the
    // components cannot affect an existing file.
    const QByteArray bytes = CalibrationFileBytes(m_list);
    QSaveFile file(name);
    if (!OpenForAtomicSave(file)) {
        Notifier().Error(kListCaption, QStringLiteral("Unable to create the file ") + name + QStringLiteral(" for saving"));
        return;
    }
    // QSaveFile puts the new contents in place at commit(). A short write skips the commit, and
    // the destructor then discards what was written.
    if (file.write(bytes) != bytes.size() || !file.commit())
        Notifier().Error(kListCaption, QStringLiteral("Unable to save the file ") + name);
}

void TChannelCalibrationForm::LoadClicked()
{
    TFileChooserRequest request;
    request.Filter = kFilter;
    request.DefaultExt = QStringLiteral("cal");
    request.Mode = TFileChooserRequest::TMode::Open;
    const TFileChooserResult result = FileChooser().Choose(request, this);
    if (!result.Accepted || result.FileNames.isEmpty())
        return;
    const QString name = result.FileNames.first();
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        Notifier().Error(kListCaption, QStringLiteral("Unable to open the file ") + name);
    } else {
        try {
            // The file replaces the whole list and is not merged into it. Reading into a local
            // list first means a damaged file leaves m_list unchanged.
            TChannelCalibrationColl read;
            ReadCalibrationFile(file.readAll(), read);
            m_list.Assign(read);
        } catch (const Exception &) {
            Notifier().Error(kListCaption, QStringLiteral("Unable to load the Channel Calibration list from ") + name);
        }
    }
    FillGrid();
    btnOk->setEnabled(true);
}
