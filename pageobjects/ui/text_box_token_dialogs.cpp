/*
 * Asks for the parts of a token and puts the answers together as text such as <Overlay:1:Gate
 * Formula:No Expand>, for text boxes to insert. The plot dialogs fill their lists from the plot in
 * the constructor, and their Token method turns the current choices into the string once the
 * dialog is accepted. TTokenDialog gives them the common frame, the rows and the keyword field.
 * RunPlotTokenDialog picks the dialog for a kind of token, reports exceptions and uses an empty
 * string for nothing to insert. InstallTextBoxDialogs hands these services to the text box classes
 * and must run before they are needed.
 */
#include "pageobjects/ui/text_box_token_dialogs.h"

#include "analysis/gates/gate_manager.h"
#include "analysis/gates/marker.h"
#include "analysis/overlays/overlay_1d.h"
#include "analysis/overlays/overlay_2d.h"
#include "analysis/ui/gate_formula_combo.h"
#include "fcsdata/fcs_file.h"
#include "fcsdata/ui/keyword_dialog.h"
#include "foundation/layout_interfaces.h"
#include "pageobjects/fcs_rich_edit_core_form.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "pageobjects/plot_2d_fcs_core_form.h"
#include "pageobjects/ui/prompt_drag_action_form.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// Created on first use and empty until SetTokenKeywordChooser fills it. It returns a reference so
// that the setter can assign through it.
TKeywordChooser &Chooser()
{
    static TKeywordChooser chooser;
    return chooser;
}

// The chooser used when none was set. It writes keyword only when it returns true; cancelling or
// selecting nothing leaves the caller's string alone.
bool ChooseWithKeywordDialog(const Tfcs &fcs, const QString &keywordDir, QString &keyword)
{
    Tkeyworddlg dialog(QApplication::activeWindow());
    dialog.KeywordDir = keywordDir;
    dialog.SetMultiSelect(false);
    dialog.LoadFromFcs(fcs);
    if (!dialog.Execute() || dialog.SelectedKeywords.isEmpty())
        return false;
    keyword = dialog.GetFirstSelected();
    return true;
}

// Drops the directory: /data/run/a.fcs becomes a.fcs. A null file gives an empty caption.
QString FileCaption(const Tfcs *fcs)
{
    return fcs ? QFileInfo(fcs->FileName).fileName() : QString();
}

// Marker 3 named Gated reads "Marker #3 (Gated)".
QString MarkerCaption(const Tmarkerv2 &marker)
{
    return QStringLiteral("Marker #") + QString::number(marker.Number()) + QStringLiteral(" (") + marker.MarkerName +
           u')';
}

// The data-file overlays of either plot, as the keyword and gate-formula dialogs list them.
QList<TOverlayEntry> FcsOverlays(Tcoreform *plot)
{
    // Overlays that are not data files are skipped, so an entry's row can differ from its place in
    // the plot, and Position keeps the latter. If the second of three overlays is skipped, row 1
    // holds Position 2 and the caption #3. A null plot, or one of another type, gives an empty
    // list.
    QList<TOverlayEntry> entries;
    if (auto *histogram = dynamic_cast<TPlot1DFcsCoreForm *>(plot)) {
        for (int i = 0; i < histogram->GetOverlayCount(); ++i)
            if (auto *overlay = dynamic_cast<IFcsOverlay *>(histogram->GetOverlay(i)))
                entries << TOverlayEntry{i,
                                         u'#' + QString::number(i + 1) + u' ' + FileCaption(overlay->GetFcs()) +
                                             QStringLiteral(" Parm ") + QString::number(overlay->GetxParm()),
                                         overlay->GetFcs()};
    } else if (auto *plot2D = dynamic_cast<TPlot2dFcsCoreForm *>(plot)) {
        for (int i = 0; i < plot2D->GetOverlayCount(); ++i)
            if (T2DFcsOverlay *overlay = plot2D->GetOverlay(i))
                entries << TOverlayEntry{i,
                                         u'#' + QString::number(i + 1) + u' ' + FileCaption(overlay->GetFcs()) +
                                             QStringLiteral(" Parm ") + QString::number(overlay->GetxParm()) +
                                             QStringLiteral(" vs. ") + QString::number(overlay->Getyparm()),
                                         overlay->GetFcs()};
    }
    return entries;
}

// A filled list starts with its first item selected, an empty one has index -1, which the Token
// methods test for. The minimum length keeps an empty or short list at a usable width.
QComboBox *ListBox(QWidget *parent, const QStringList &items)
{
    auto *box = new QComboBox(parent);
    box->addItems(items);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box->setMinimumContentsLength(24);
    return box;
}

// Keeps the order of the entries, so a row in the combo box is also an index into them.
QStringList Captions(const QList<TOverlayEntry> &entries)
{
    QStringList captions;
    for (const TOverlayEntry &e : entries)
        captions << e.Caption;
    return captions;
}

// A missing plot or layout gives an empty directory, not an error.
QString KeywordDirOf(Tcoreform *plot)
{
    IBaseLayout *layout = plot ? plot->GetNewChild() : nullptr;
    return layout ? layout->GetKeywordDir() : QString();
}

// Null when there is no plot, layout or manager. The region dialog refuses to open then, while the
// region statistic dialog goes on without suggestions.
tgatemanager *GatesOf(Tcoreform *plot)
{
    IBaseLayout *layout = plot ? plot->GetNewChild() : nullptr;
    return layout ? layout->GetGateManager() : nullptr;
}

// Indexed by the row of the quadrant list in TInsert2DQuadStatTokenForm, so both must keep the
// same order: row 2, "Lower Left", is LL.
const char *const kQuadrantWords[] = {"UL", "UR", "LL", "LR", "Upper", "Lower", "Left", "Right"};
} // namespace

void SetTokenKeywordChooser(TKeywordChooser chooser)
{
    // Setting an empty function brings the keyword dialog back, because TokenKeywordChooser falls
    // back to it.
    Chooser() = std::move(chooser);
}

TKeywordChooser TokenKeywordChooser()
{
    return Chooser() ? Chooser() : TKeywordChooser(&ChooseWithKeywordDialog);
}

// ---- the base ---------------------------------------------------------------------------------

TTokenDialog::TTokenDialog(const QString &caption, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    m_rows = new QFormLayout;
    m_rows->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    layout->addLayout(m_rows);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    // accept is virtual, so OK reaches an override in a derived dialog; the region statistic
    // dialog relies on this to check its formula.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The dialog follows its size hint, growing as derived constructors add rows, and the user
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool TTokenDialog::Execute()
{
    return exec() == QDialog::Accepted;
}

// With an empty label the field takes the whole width, as the check boxes do, which carry their
// own text.
void TTokenDialog::AddRow(const QString &label, QWidget *field)
{
    if (label.isEmpty()) {
        m_rows->addRow(field);
        return;
    }
    auto *caption = new QLabel(label, this);
    // Stops QLabel from reading a caption that looks like markup as rich text.
    caption->setTextFormat(Qt::PlainText);
    m_rows->addRow(caption, field);
}

// Builds the line edit with its "..." button and stores both in members, so a dialog can have one
// such field. The function passed in is asked for the file at each click, not now, and so follows
// the selection in the dialog's list.
QWidget *TTokenDialog::KeywordEdit(std::function<const Tfcs *()> chosen)
{
    auto *holder = new QWidget(this);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    m_keyword = new QLineEdit(holder);
    m_keyword->setObjectName(QStringLiteral("edtKeyword"));
    m_keywordButton = new QToolButton(holder);
    m_keywordButton->setText(QStringLiteral("..."));
    m_keywordButton->setObjectName(QStringLiteral("edtKeywordButton"));
    row->addWidget(m_keyword, 1);
    row->addWidget(m_keywordButton);
    connect(m_keywordButton, &QToolButton::clicked, this, [this, chosen] {
        const Tfcs *fcs = chosen();
        // No file is selected, for instance because the list is empty; the click does nothing and
        // the keyword can still be typed.
        if (!fcs)
            return;
        QString keyword;
        // Qt does not support exceptions leaving a slot, so a failure is reported here and the
        // token dialog stays open with its text unchanged.
        try {
            if (TokenKeywordChooser()(*fcs, m_keywordDir, keyword))
                m_keyword->setText(keyword);
        } catch (const Exception &e) {
            Notifier().Error(QStringLiteral("Error"),
                             QStringLiteral("Could not launch keyword dialog.  The error was ") + e.Message());
        }
    });
    return holder;
}

// ---- the data-file box's keyword -----------------------------------------------------------------

TInsertRichEditKeywordForm::TInsertRichEditKeywordForm(const QList<const Tfcs *> &files, const QString &keywordDir,
                                                       QWidget *parent)
    : TTokenDialog(QStringLiteral("Insert Keyword"), parent), m_list(files)
{
    m_keywordDir = keywordDir;
    QStringList names;
    for (const Tfcs *fcs : files)
        names << FileCaption(fcs);
    m_files = ListBox(this, names);
    m_files->setObjectName(QStringLiteral("cmbWhichFcs"));
    AddRow(QStringLiteral("Insert Keyword from Fcs File"), m_files);
    // value() gives null for an index outside the list, including the -1 of an empty one, and the
    // button then does nothing.
    AddRow(QStringLiteral("Keyword"), KeywordEdit([this] { return m_list.value(Index()); }));
}

// The row is also the index into the files given to the constructor, which lets the caller find
// the file again. It is -1 when there were none.
int TInsertRichEditKeywordForm::Index() const
{
    return m_files->currentIndex();
}

QString TInsertRichEditKeywordForm::Keyword() const
{
    return m_keyword->text();
}

// ---- overlay keyword and gate formula ------------------------------------------------------------

TInsertOverlayFcsKeywordForm::TInsertOverlayFcsKeywordForm(Tcoreform *plot, QWidget *parent)
    : TTokenDialog(QStringLiteral("Select FCS Keyword  "), parent), m_entries(FcsOverlays(plot))
{
    m_keywordDir = KeywordDirOf(plot);
    m_overlay = ListBox(this, Captions(m_entries));
    m_overlay->setObjectName(QStringLiteral("cmbOverlay"));
    AddRow(QStringLiteral("Insert Keyword from Overlay"), m_overlay);
    // The same range test as in Token; an empty list yields no file.
    AddRow(QStringLiteral("Keyword"), KeywordEdit([this]() -> const Tfcs * {
               const int i = m_overlay->currentIndex();
               return i >= 0 && i < m_entries.size() ? m_entries[i].Fcs : nullptr;
           }));
}

// Uses the entry's Position and not its row, counted from one as in the caption: Position 2 with
// keyword $TOT gives <Overlay:3:Keyword:$TOT>. With no overlay selected the token is empty.
QString TInsertOverlayFcsKeywordForm::Token() const
{
    const int i = m_overlay->currentIndex();
    if (i < 0 || i >= m_entries.size())
        return {};
    return QStringLiteral("<Overlay:") + QString::number(m_entries[i].Position + 1) + QStringLiteral(":Keyword:") +
           m_keyword->text() + u'>';
}

TInsertGateFormulaForm::TInsertGateFormulaForm(Tcoreform *plot, QWidget *parent)
    : TTokenDialog(QStringLiteral("Insert Gate Formula Token"), parent), m_entries(FcsOverlays(plot))
{
    m_overlay = ListBox(this, Captions(m_entries));
    m_overlay->setObjectName(QStringLiteral("cmbOverlay"));
    AddRow(QStringLiteral("Insert Keyword from Overlay"), m_overlay);
    m_expand = new QCheckBox(QStringLiteral("Expand if alias"), this);
    m_expand->setObjectName(QStringLiteral("chkExpandAlias"));
    AddRow({}, m_expand);
}

// Numbers the overlay as the keyword token does. Position 0 with the box ticked gives
// <Overlay:1:Gate Formula:Expand Alias>.
QString TInsertGateFormulaForm::Token() const
{
    const int i = m_overlay->currentIndex();
    if (i < 0 || i >= m_entries.size())
        return {};
    return QStringLiteral("<Overlay:") + QString::number(m_entries[i].Position + 1) + QStringLiteral(":Gate Formula:") +
           (m_expand->isChecked() ? QStringLiteral("Expand Alias") : QStringLiteral("No Expand")) + u'>';
}

// ---- markers and 1D statistics ------------------------------------------------------------------

TSelectMarkerForm::TSelectMarkerForm(TPlot1DFcsCoreForm *plot, QWidget *parent)
    : TTokenDialog(QStringLiteral("Select a marker"), parent)
{
    // RunPlotTokenDialog passes null when the plot is not a histogram. Its handler catches the
    // exception and shows this text.
    if (!plot)
        throw Exception(QStringLiteral("Cannot execute tSelectMarkerForm when forPlot=nil"));
    QStringList captions;
    for (int i = 0; i < plot->MarkerList.Count(); ++i) {
        const Tmarkerv2 &marker = plot->MarkerList.GetMarkerItem(i)->Marker();
        // Runs parallel to the captions: the row finds the marker's own number, which need not
        // match its place in the list.
        m_numbers << marker.Number();
        captions << MarkerCaption(marker);
    }
    m_markers = ListBox(this, captions);
    m_markers->setObjectName(QStringLiteral("cmbMarkers"));
    AddRow(QStringLiteral("Marker"), m_markers);
    // Token tests for row 0, so the marker's colour has to stay first.
    m_colour = ListBox(this, {QStringLiteral("Marker Color"), QStringLiteral("Default Color")});
    m_colour->setObjectName(QStringLiteral("cmbMarkerColor"));
    AddRow(QStringLiteral("Marker Text Color"), m_colour);
}

// A second row holding marker 5 with the first colour choice gives <Marker:5:Name:MarkerColor>;
// the row itself does not appear. A plot without markers gives an empty token.
QString TSelectMarkerForm::Token() const
{
    const int i = m_markers->currentIndex();
    if (i < 0 || i >= m_numbers.size())
        return {};
    return QStringLiteral("<Marker:") + QString::number(m_numbers[i]) + QStringLiteral(":Name:") +
           (m_colour->currentIndex() == 0 ? QStringLiteral("MarkerColor") : QStringLiteral("DefaultColor")) + u'>';
}

// More than captions: Token copies the chosen title into the token word for word, so rewording an
// entry changes the tokens produced.
QStringList TInsertOverlayStatForm::StatisticTitles()
{
    return {"# Events",      "% of all cells", "% of gated cells", "Geometric Mean", "Arithmetic Mean", "Median",
            "CV",            "RCV",            "5 %-ile",          "25 %-ile",       "75 %-ile",        "95 %-ile",
            "Peak Value",    "Peak Channel",   "Concentration",    "% Positive"};
}

TInsertOverlayStatForm::TInsertOverlayStatForm(TPlot1DFcsCoreForm *plot, QWidget *parent)
    : TTokenDialog(QStringLiteral("Insert Overlay Statistic"), parent)
{
    if (!plot)
        throw Exception(QStringLiteral("Cannot execute TInsertOverlayStatForm if forPlot is nil"));
    QStringList overlays;
    // Lists each overlay, even one that is no data file and shows just its number. Rows therefore
    // match overlay positions, and Token can use the row directly where the keyword dialog needs
    // Position.
    for (int i = 0; i < plot->GetOverlayCount(); ++i) {
        QString caption = u'#' + QString::number(i + 1) + u' ';
        if (auto *overlay = dynamic_cast<IFcsOverlay *>(plot->GetOverlay(i)))
            caption += FileCaption(overlay->GetFcs()) + QStringLiteral(" Parm ") + QString::number(overlay->GetxParm());
        overlays << caption;
    }
    m_overlay = ListBox(this, overlays);
    m_overlay->setObjectName(QStringLiteral("cmbOverlay"));
    AddRow(QStringLiteral("Overlay"), m_overlay);
    // "None" and -1 are added together so that titles and numbers stay parallel; the first marker
    // is row 1 in both.
    QStringList markers{QStringLiteral("None")};
    m_numbers << -1;
    for (int i = 0; i < plot->MarkerList.Count(); ++i) {
        const Tmarkerv2 &marker = plot->MarkerList.GetMarkerItem(i)->Marker();
        m_numbers << marker.Number();
        markers << MarkerCaption(marker);
    }
    m_marker = ListBox(this, markers);
    m_marker->setObjectName(QStringLiteral("cmbMarker"));
    AddRow(QStringLiteral("Marker"), m_marker);
    m_statistic = ListBox(this, StatisticTitles());
    m_statistic->setObjectName(QStringLiteral("cmbStatistic"));
    AddRow(QStringLiteral("Statistic"), m_statistic);
}

// The first overlay with no marker and the median gives <Overlay:1:Stat:-1:Median>. Without
// overlays there is no selection and the token is empty.
QString TInsertOverlayStatForm::Token() const
{
    if (m_overlay->currentIndex() < 0)
        return {};
    return QStringLiteral("<Overlay:") + QString::number(m_overlay->currentIndex() + 1) + QStringLiteral(":Stat:") +
           QString::number(m_numbers.value(m_marker->currentIndex(), -1)) + u':' + m_statistic->currentText() + u'>';
}

// ---- regions ----------------------------------------------------------------------------------

TInsertRegionTokenForm::TInsertRegionTokenForm(Tcoreform *plot, QWidget *parent)
    : TTokenDialog(QStringLiteral("Insert Region Token"), parent)
{
    const tgatemanager *gates = GatesOf(plot);
    // Also the case when plot is null or has no layout. The exception ends in the message shown by
    // RunPlotTokenDialog.
    if (!gates)
        throw Exception(QStringLiteral("Cannot execute TInsertRegionTokenForm before assigning a gate manager"));
    QStringList regions;
    for (int i = 0; i < gates->MyGateList.Count(); ++i) {
        const Tgate *gate = gates->MyGateList.GetGate(i);
        // The token names a region by this number, so the numbers are kept in the order of the
        // rows.
        m_numbers << gate->number;
        regions << QString::number(gate->number) + QStringLiteral(" - ") + gate->GetDescription();
    }
    m_region = ListBox(this, regions);
    m_region->setObjectName(QStringLiteral("cmbRegion"));
    AddRow(QStringLiteral("Region"), m_region);
    // The order has to match the words in Token, which shortens the last one to Desc.
    m_attribute = ListBox(this, {QStringLiteral("Number"), QStringLiteral("Comment"), QStringLiteral("Description")});
    m_attribute->setObjectName(QStringLiteral("cmbAttribute"));
    AddRow(QStringLiteral("Attribute"), m_attribute);
    m_colour = new QCheckBox(QStringLiteral("Use region color"), this);
    m_colour->setObjectName(QStringLiteral("chkRegionColor"));
    AddRow({}, m_colour);
}

// Region 4 with its description and the box unticked gives <Region:4:Desc:Default Color>. Without
// regions the token is empty.
QString TInsertRegionTokenForm::Token() const
{
    const int i = m_region->currentIndex();
    if (i < 0 || i >= m_numbers.size())
        return {};
    static const char *const words[] = {"Number", "Comment", "Desc"};
    // The clamp keeps the index inside the three words even for -1.
    return QStringLiteral("<Region:") + QString::number(m_numbers[i]) + u':' +
           QLatin1String(words[std::clamp(m_attribute->currentIndex(), 0, 2)]) + u':' +
           (m_colour->isChecked() ? QStringLiteral("Region Color") : QStringLiteral("Default Color")) + u'>';
}

// ---- 2D statistics ----------------------------------------------------------------------------

QStringList TInsert2DStatTokenForm::StatisticTitles()
{
    // Copied into the token word for word, as in the 1D list. The wording differs between the two,
    // "# of Events" here against "# Events" there, so the lists are not interchangeable.
    return {"X Geometric Mean", "Y Geometric Mean", "X Arithmetic Mean", "Y Arithmetic Mean",
            "# of Events",      "% of Gated Cells", "% of All Cells",    "Concentration"};
}

TInsert2DStatTokenForm::TInsert2DStatTokenForm(const QString &caption, TPlot2dFcsCoreForm *plot, QWidget *parent)
    : TTokenDialog(caption, parent), m_plot(plot)
{
    // Reached when RunPlotTokenDialog was given a plot that is not a 2D plot, since its cast then
    // yields null.
    if (!plot)
        throw Exception(QStringLiteral("Cannnot execute TInsert2DStatTokenForm when forplot is nil"));
    QStringList overlays;
    // An overlay that comes back null still gets a row with its bare number, which keeps row + 1
    // equal to the overlay's number in StatToken.
    for (int i = 0; i < plot->GetOverlayCount(); ++i) {
        QString entry = QString::number(i + 1);
        if (T2DFcsOverlay *overlay = plot->GetOverlay(i))
            entry += QStringLiteral(" - ") + QString::number(overlay->GetxParm()) + QStringLiteral(" vs. ") +
                     QString::number(overlay->Getyparm());
        overlays << entry;
    }
    m_overlay = ListBox(this, overlays);
    m_overlay->setObjectName(QStringLiteral("cmbOverlay"));
    AddRow(QStringLiteral("Overlay"), m_overlay);
    m_statistic = ListBox(this, StatisticTitles());
    m_statistic->setObjectName(QStringLiteral("cmbStatistic"));
    AddRow(QStringLiteral("Statistic"), m_statistic);
}

// Not part of the constructor, so that a derived dialog can add its own row first and end with the
// colour.
void TInsert2DStatTokenForm::AddColourRow()
{
    m_colour = new QCheckBox(QStringLiteral("Use Overlay Color"), this);
    m_colour->setObjectName(QStringLiteral("chkOverlayColor"));
    AddRow({}, m_colour);
}

// The derived dialog supplies the middle part, with its own colon inside. For the first overlay,
// "Quad:UL" and "# of Events" give <Overlay:1:Stat:Quad:UL:# of Events:Default Color>. A dialog
// without the colour box counts as unticked.
QString TInsert2DStatTokenForm::StatToken(const QString &what) const
{
    if (m_overlay->currentIndex() < 0)
        return {};
    return QStringLiteral("<Overlay:") + QString::number(m_overlay->currentIndex() + 1) + QStringLiteral(":Stat:") +
           what + u':' + m_statistic->currentText() + u':' +
           (m_colour && m_colour->isChecked() ? QStringLiteral("Overlay Color") : QStringLiteral("Default Color")) + u'>';
}

TInsert2DQuadStatTokenForm::TInsert2DQuadStatTokenForm(TPlot2dFcsCoreForm *plot, QWidget *parent)
    : TInsert2DStatTokenForm(QStringLiteral("Insert quadrant statistic "), plot, parent)
{
    // Row for row the partner of kQuadrantWords; change both together.
    m_quadrant = ListBox(this, {QStringLiteral("Upper left"), QStringLiteral("Upper Right"), QStringLiteral("Lower Left"),
                                QStringLiteral("Lower Right"), QStringLiteral("Upper"), QStringLiteral("Lower"),
                                QStringLiteral("Left"), QStringLiteral("Right")});
    m_quadrant->setObjectName(QStringLiteral("cmbQuadrant"));
    AddRow(QStringLiteral("Quadrant"), m_quadrant);
    AddColourRow();
}

QString TInsert2DQuadStatTokenForm::Token() const
{
    // The list has eight fixed rows, and the clamp holds the index within the eight words.
    return StatToken(QStringLiteral("Quad:") + QLatin1String(kQuadrantWords[std::clamp(m_quadrant->currentIndex(), 0, 7)]));
}

TInsert2DRegionStatTokenForm::TInsert2DRegionStatTokenForm(TPlot2dFcsCoreForm *plot, QWidget *parent)
    : TInsert2DStatTokenForm(QStringLiteral("Insert Region Statistic"), plot, parent)
{
    m_formula = new TGateFormulaCombo(this);
    m_formula->setObjectName(QStringLiteral("cmbGateForm"));
    // Without a gate manager the field still takes typed text, but it offers no suggestions and
    // accept does not check it.
    if (tgatemanager *gates = GatesOf(plot)) {
        m_formula->SetGateManager(gates);
        // The aliases first, then the formulas entered before.
        QStringList items;
        for (int i = 0; i < gates->GetAliasCount(); ++i)
            items << gates->GetAliasName(i);
        // A formula already in the list, be it an alias or an earlier formula, is not added twice.
        for (const QString &formula : std::as_const(gates->usedgateforms))
            if (!items.contains(formula))
                items << formula;
        m_formula->addItems(items);
    }
    // The list is just a help: a formula that is not in it can be typed.
    m_formula->setEditable(true);
    m_formula->setMinimumContentsLength(24);
    AddRow(QStringLiteral("Gating formula"), m_formula);
    AddColourRow();
}

// Overrides the slot behind OK. Returning without the base call leaves the dialog open, so the
// formula can be corrected.
void TInsert2DRegionStatTokenForm::accept()
{
    // The box checks a typed formula when it is left; OK checks the one it holds then.
    tgatemanager *gates = m_formula->GateManager();
    if (gates && !gates->ValidateFormula(m_formula->currentText()))
        return;
    TTokenDialog::accept();
}

// Takes the text as typed: "R1 AND R2" becomes the part Region:R1 AND R2 of the token.
QString TInsert2DRegionStatTokenForm::Token() const
{
    return StatToken(QStringLiteral("Region:") + m_formula->currentText());
}

// ---- the models' services ---------------------------------------------------------------------

namespace
{
// Adds the active window as the last argument, so a dialog used here must take its parent last.
// Cancelling gives an empty string, and an exception from the constructor passes on to the caller.
template <class Dialog, class... Args>
QString RunDialog(Args &&...args)
{
    Dialog dialog(std::forward<Args>(args)..., QApplication::activeWindow());
    return dialog.Execute() ? dialog.Token() : QString();
}

// For the two dialogs that list data-file overlays: when there are none to choose from, it returns
// an empty string without showing the dialog.
template <class Dialog>
QString RunListingDialog(Tcoreform *plot)
{
    Dialog dialog(plot, QApplication::activeWindow());
    if (!dialog.HasOverlays())
        return {};
    return dialog.Execute() ? dialog.Token() : QString();
}
} // namespace

QString RunPlotTokenDialog(TPlotTokenKind kind, Tcoreform *plot)
{
    // The handler covers the dialogs' constructors as well as their run. Asking for a marker name
    // on a 2D plot, for example, makes the cast null, the constructor throws, and the user sees
    // its message.
    try {
        switch (kind) {
        case TPlotTokenKind::OverlayKeyword:
            return RunListingDialog<TInsertOverlayFcsKeywordForm>(plot);
        case TPlotTokenKind::GateFormula:
            return RunListingDialog<TInsertGateFormulaForm>(plot);
        case TPlotTokenKind::MarkerName:
            return RunDialog<TSelectMarkerForm>(dynamic_cast<TPlot1DFcsCoreForm *>(plot));
        case TPlotTokenKind::Statistic1D:
            return RunDialog<TInsertOverlayStatForm>(dynamic_cast<TPlot1DFcsCoreForm *>(plot));
        case TPlotTokenKind::Region:
            return RunDialog<TInsertRegionTokenForm>(plot);
        case TPlotTokenKind::QuadStatistic:
            return RunDialog<TInsert2DQuadStatTokenForm>(dynamic_cast<TPlot2dFcsCoreForm *>(plot));
        case TPlotTokenKind::RegionStatistic:
            return RunDialog<TInsert2DRegionStatTokenForm>(dynamic_cast<TPlot2dFcsCoreForm *>(plot));
        }
    } catch (const Exception &e) {
        Notifier().Error(QStringLiteral("Error"), e.Message());
    }
    // Reached after a reported error or for a kind without a case. The editor inserts nothing for
    // an empty token.
    return {};
}

void InstallTextBoxDialogs()
{
    // Static because its address is handed on and has to remain valid after this function returns.
    static TPromptDragActionAsker prompt;
    SetDropActionPrompt(&prompt);
    // The caller's index and keyword are written only after OK; on false they keep their values.
    TFcsRichEditCoreForm::SetKeywordTokenDialog(
        [](const QList<const Tfcs *> &files, const QString &keywordDir, int &index, QString &keyword) {
            TInsertRichEditKeywordForm dialog(files, keywordDir, QApplication::activeWindow());
            if (!dialog.Execute())
                return false;
            index = dialog.Index();
            keyword = dialog.Keyword();
            return true;
        });
    TPlotRichCoreForm::SetTokenDialog(&RunPlotTokenDialog);
}
