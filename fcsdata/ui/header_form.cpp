/*
 * Shows one file's keywords as line edits, read-only facts and a grid with one column per
 * parameter, and writes the user's changes straight into Working. LoadFromFcs copies the keywords
 * and Fill spreads them over the controls; from then on EditChanged, CellChanged and AmpChosen
 * each set one keyword and call MarkChanged, which enables OK. m_loading is set while Fill runs,
 * so that filling the controls does not count as editing. Two tables drive both directions: the
 * edit fields and the grid rows name the keywords that are read and written. The keyword dialog
 * works on a further copy, which replaces the contents of Working on OK and leads to a new Fill.
 */
#include "fcsdata/ui/header_form.h"

#include "fcsdata/ui/keyword_dialog.h"
#include "foundation/display_names.h"
#include "platform/notify/notifier.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The keyword also forms the edit's object name, such as edtDATE, and is the key by which Edit()
// finds it.
struct TEditField
{
    const char *caption;
    const char *keyword;
    const char *mask; // Qt input mask, or nullptr
};

// Dates: FCS 2.0 writes dd-mmm-yy, FCS 3.0 dd-mmm-yyyy; "0" takes a digit or nothing.
const TEditField kEditFields[] = {
    {"Comment", "COM", nullptr},         {"Date", "DATE", "00-AAA-0000"},       {"File Name", "FIL", nullptr},
    {"Project Name", "PROJ", nullptr},   {"Experimenter", "EXP", nullptr},      {"Operator", "OP", nullptr},
    {"Institute", "INST", nullptr},      {"Cytometer", "CYT", nullptr},         {"Operating System", "SYS", nullptr},
    {"Sample Number", "SMNO", nullptr},  {"Sample Source", "SRC", nullptr},     {"Cell Type", "CELLS", nullptr},
    {"Trigger", "TR", nullptr},          {"Start Time", "BTIM", "99:99:99"},    {"End Time", "ETIM", "99:99:99"},
    {"Coincidence Aborts", "ABRT", nullptr}, {"Lost Events", "LOST", nullptr},
};

// The letter and the grid column together give the keyword: letter V in column 3 stands for P3V.
// The same rule serves reading in Fill and writing in CellChanged.
struct TGridRow
{
    const char *title;
    char letter; // of $Pn?; 0 for the parameter number
    bool editable;
};

// The row order here is the row order on screen. Amp is marked as not editable because its cells
// hold a combo box instead of text.
const TGridRow kGridRows[] = {
    {"Parm #", 0, false},     {"Name", 'N', true},    {"Stain", 'S', true},   {"# Channels", 'R', false},
    {"Amp", 'E', false},      {"Word Size", 'B', false}, {"Filter", 'F', true}, {"Laser", 'L', true},
    {"Output", 'O', true},    {"% Collected", 'P', true}, {"PMT Type", 'T', true}, {"Voltage", 'V', true},
};
// Must stay the index of the "Amp" entry in kGridRows: Fill puts no text items in this row and
// BuildGrid places the combo boxes there. Adding a row above it means raising this number.
constexpr int kAmpRow = 4;

// The order must match the values list in FillFacts, which is assigned by position. FactText looks
// a fact up by this exact caption, colon included.
const char *const kFactCaptions[] = {"Number of Parameters:", "Number of Events:", "Storage Fomat:", "Storage Mode:",
                                     "Creation Date:",        "Creation Time:",    "Size (bytes):"};

// The comparison is exact; a code not listed here is shown as it stands in the file, so nothing is
// hidden from the user.
QString DataTypeText(const QString &value)
{
    if (value == QLatin1String("A"))
        return QStringLiteral("ASCII");
    if (value == QLatin1String("I"))
        return QStringLiteral("Unsigned Binary Integers");
    if (value == QLatin1String("F"))
        return QStringLiteral("Single Precision Floating Point");
    if (value == QLatin1String("D"))
        return QStringLiteral("Double Precision Floating Point");
    return value;
}

QString ModeText(const QString &value)
{
    if (value == QLatin1String("U"))
        return QStringLiteral("Uncorrelated Single Parameter Histogram");
    if (value == QLatin1String("C"))
        return QStringLiteral("Correlated multiparamter histogram");
    if (value == QLatin1String("L"))
        return QStringLiteral("List");
    return value;
}

// Gives the position in the combo box, whose order is Lin, 4 Dcd, 3 Dcd: "4,0" gives 1, "3,0"
// gives 2. Only the first character counts, so "4.5,1" gives 1 as well. Anything else, such as
// "0,0", "2,0" or a missing keyword, shows as Lin; the keyword itself stays untouched until the
// user makes a choice.
int AmpIndex(const QString &pne)
{
    if (pne.startsWith(u'3'))
        return 2;
    if (pne.startsWith(u'4'))
        return 1;
    return 0;
}

// File contents go into these labels, and QLabel would otherwise guess at rich text and swallow
// anything that looks like a tag.
QLabel *PlainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// AskPrinter is the default way to get a printer; SetPrinterProvider replaces it.
THeaderForm::THeaderForm(QWidget *parent) : QDialog(parent), m_printer(AskPrinter)
{
    setWindowTitle(QStringLiteral("Header"));
    BuildControls();
}

THeaderForm::~THeaderForm() = default;

void THeaderForm::BuildControls()
{
    auto *layout = new QVBoxLayout(this);
    auto *menuBar = new QMenuBar(this);
    QMenu *file = menuBar->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("E&xit"), this, &QDialog::reject);
    layout->setMenuBar(menuBar);

    auto *top = new QHBoxLayout;
    auto *descriptive = new QGridLayout;
    // Rounds up so that the first column takes the odd field: 17 fields give 9 per column. Field 9
    // then lands in row 0 with its label in grid column 2 and its edit in column 3.
    const int perColumn = (int(std::size(kEditFields)) + 1) / 2;
    for (int i = 0; i < int(std::size(kEditFields)); ++i) {
        const TEditField &field = kEditFields[i];
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edt") + QString::fromLatin1(field.keyword));
        edit->setToolTip(QString::fromLatin1(field.keyword));
        if (field.mask)
            edit->setInputMask(QString::fromLatin1(field.mask));
        const int row = i % perColumn, column = (i / perColumn) * 2;
        descriptive->addWidget(new QLabel(QString::fromLatin1(field.caption), this), row, column);
        descriptive->addWidget(edit, row, column + 1);
        m_edits.push_back({QString::fromLatin1(field.keyword), edit});
    }
    // The lambda holds its own copy of the entry, so it does not depend on where m_edits stores
    // it. textEdited, unlike textChanged, is not sent for setText, so filling an edit does not
    // count as typing.
    for (const TEdit &e : m_edits)
        connect(e.edit, &QLineEdit::textEdited, this, [this, e] { EditChanged(e); });
    descriptive->setColumnStretch(1, 1);
    descriptive->setColumnStretch(3, 1);
    top->addLayout(descriptive, 3);

    auto *factsBox = new QGroupBox(QStringLiteral("File"), this);
    auto *facts = new QGridLayout(factsBox);
    for (int i = 0; i < int(std::size(kFactCaptions)); ++i) {
        const QString caption = QString::fromLatin1(kFactCaptions[i]);
        facts->addWidget(new QLabel(caption, factsBox), i, 0);
        QLabel *value = PlainLabel(QString(), factsBox);
        // Wide enough for the longest storage text.
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(
                                   QStringLiteral("Uncorrelated Single Parameter Histogram")) + 8);
        facts->addWidget(value, i, 1);
        m_facts.emplace_back(caption, value);
    }
    facts->setRowStretch(int(std::size(kFactCaptions)), 1);
    top->addWidget(factsBox, 2);
    layout->addLayout(top);

    m_grid = new QTableWidget(int(std::size(kGridRows)), 1, this);
    m_grid->setObjectName(QStringLiteral("grdParams"));
    m_grid->horizontalHeader()->setVisible(false);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->setTabKeyNavigation(false); // Tab goes on to the next control
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Making a cell current is enough to open its editor, provided its flags allow editing.
    m_grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    layout->addWidget(m_grid, 1);
    // itemChanged is also sent for items placed by the program, which is why CellChanged has to
    // look at m_loading.
    connect(m_grid, &QTableWidget::itemChanged, this, &THeaderForm::CellChanged);

    auto *buttons = new QHBoxLayout;
    auto add = [this, buttons](const QString &caption, const QString &name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter in one of the
        // edits would then press one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    connect(add(QStringLiteral("All Keywords..."), QStringLiteral("btnAllKeywords")), &QPushButton::clicked, this,
            &THeaderForm::AllKeywordsClicked);
    connect(add(QStringLiteral("Copy To Clipboard"), QStringLiteral("btnCopy")), &QPushButton::clicked, this,
            &THeaderForm::CopyToClipboardClicked);
    connect(add(QStringLiteral("Print..."), QStringLiteral("btnPrint")), &QPushButton::clicked, this,
            &THeaderForm::PrintClicked);
    buttons->addStretch(1);
    m_ok = add(QStringLiteral("OK"), QStringLiteral("btnOK"));
    // Stays disabled until MarkChanged, so the dialog cannot be accepted without an edit.
    m_ok->setEnabled(false);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(add(QStringLiteral("Cancel"), QStringLiteral("btnCancel")), &QPushButton::clicked, this,
            &QDialog::reject);
    layout->addLayout(buttons);
    resize(960, 620);
}

void THeaderForm::LoadFromFcs(const Tfcs &source)
{
    Working.CopyKeywordsFrom(source, false, true);
    Fill();
}

// Lays out the title column and one combo box per parameter; Fill adds the text cells. Parameter
// numbers start at 1 and equal the grid column, while m_amps starts at 0, so parameter 1 is in
// column 1 and in m_amps[0].
void THeaderForm::BuildGrid(int params)
{
    m_grid->setColumnCount(params + 1);
    m_amps.assign(size_t(params), nullptr);
    for (int row = 0; row < int(std::size(kGridRows)); ++row) {
        auto *title = new QTableWidgetItem(QString::fromLatin1(kGridRows[row].title));
        title->setFlags(Qt::ItemIsEnabled);
        m_grid->setItem(row, 0, title);
    }
    for (int n = 1; n <= params; ++n) {
        auto *amp = new QComboBox(m_grid);
        amp->addItems({QStringLiteral("Lin"), QStringLiteral("4 Dcd"), QStringLiteral("3 Dcd")});
        // Only a choice of the user's (mouse or keys) edits $PnE, never the filling.
        connect(amp, &QComboBox::activated, this, [this, n](int index) { AmpChosen(n, index); });
        // The grid takes ownership of the combo box and deletes the one it replaces. m_amps only
        // borrows the pointers, so it has to be refilled whenever the columns are rebuilt.
        m_grid->setCellWidget(kAmpRow, n, amp);
        m_amps[size_t(n - 1)] = amp;
    }
}

void THeaderForm::Fill()
{
    // Must come before BuildGrid and the cell filling, whose itemChanged signals would otherwise
    // write back into Working and enable OK.
    m_loading = true;
    // $PAR is the file's claim: the grid has no more columns than the file has keywords.
    const int params = std::clamp<qint64>(Working.ParamCount, 0, Working.Keywords.size());
    // The combo boxes are kept when the number of parameters is unchanged, as after most visits to
    // the keyword dialog; the text items are replaced in either case.
    if (m_grid->columnCount() != params + 1 || m_amps.size() != size_t(params))
        BuildGrid(params);
    setWindowTitle(QStringLiteral("Header for: ") + displayFileName(Working.FileName, ShowDirectories));
    FillFacts();
    for (int n = 1; n <= params; ++n) {
        for (int row = 0; row < int(std::size(kGridRows)); ++row) {
            const TGridRow &r = kGridRows[row];
            if (row == kAmpRow)
                continue;
            // Row "Name" in column 2 reads P2N; the row without a letter shows the parameter
            // number itself.
            const QString text = r.letter ? Working.GetKeywordValue(QStringLiteral("P%1%2").arg(n).arg(QChar(r.letter)))
                                          : QString::number(n);
            auto *item = new QTableWidgetItem(text);
            item->setFlags(r.editable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                      : Qt::ItemIsEnabled);
            m_grid->setItem(row, n, item);
        }
        m_amps[size_t(n - 1)]->setCurrentIndex(AmpIndex(Working.GetKeywordValue(QStringLiteral("P%1E").arg(n))));
    }
    m_grid->resizeColumnsToContents();
    for (const TEdit &e : m_edits)
        e.edit->setText(Working.GetKeywordValue(e.keyword));
    m_loading = false;
}

// Combines keyword values with facts from the file system. The last three entries stay empty when
// there is no file name or the file does not exist, so a header without its file can still be
// shown.
void THeaderForm::FillFacts()
{
    QStringList values = {Working.GetKeywordValue(QStringLiteral("PAR")), Working.GetKeywordValue(QStringLiteral("TOT")),
                          DataTypeText(Working.GetKeywordValue(QStringLiteral("DATATYPE"))),
                          ModeText(Working.GetKeywordValue(QStringLiteral("MODE"))), QString(), QString(), QString()};
    const QFileInfo info(Working.FileName);
    if (!Working.FileName.isEmpty() && info.exists()) {
        // Where the file system records no birth time, the modification time stands in.
        QDateTime created = info.birthTime();
        if (!created.isValid())
            created = info.lastModified();
        created = created.toLocalTime();
        const QLocale locale;
        values[4] = locale.toString(created.date(), QLocale::ShortFormat);
        values[5] = locale.toString(created.time(), QLocale::LongFormat);
        values[6] = QString::number(info.size());
    }
    // Relies on values having an entry for each caption in kFactCaptions; a new caption needs a
    // new value at the same position.
    for (size_t i = 0; i < m_facts.size(); ++i)
        m_facts[i].second->setText(values[qsizetype(i)]);
}

QString THeaderForm::EditValue(const QLineEdit *edit)
{
    // A masked edit left blank reads as its separators alone ("--", "::").
    const QString text = edit->text();
    // Only masked edits are treated this way, since in free text a lone "-" is a proper value.
    // "12-MAR-2004" still has characters left after the separators are removed and is returned
    // unchanged.
    if (!edit->inputMask().isEmpty() && text.trimmed().remove(u'-').remove(u':').isEmpty())
        return QString();
    return text;
}

// Shared end of the editing paths. m_changed is what Changed() reports to the caller.
void THeaderForm::MarkChanged()
{
    m_changed = true;
    m_ok->setEnabled(true);
}

void THeaderForm::EditChanged(const TEdit &edit)
{
    if (m_loading)
        return;
    Working.SetKeywordValue(edit.keyword, EditValue(edit.edit));
    Working.Modified = true;
    MarkChanged();
}

void THeaderForm::CellChanged(QTableWidgetItem *item)
{
    // Column 0 holds the titles, so parameters start at column 1. The row test guards the lookup
    // in kGridRows.
    if (m_loading || item->column() < 1 || item->row() < 0 || item->row() >= int(std::size(kGridRows)))
        return;
    const TGridRow &r = kGridRows[item->row()];
    if (!r.editable)
        return;
    // The column is the parameter number: an edit of the "Voltage" row in column 3 sets P3V.
    Working.SetKeywordValue(QStringLiteral("P%1%2").arg(item->column()).arg(QChar(r.letter)), item->text());
    Working.Modified = true;
    MarkChanged();
}

void THeaderForm::AmpChosen(int param, int index)
{
    if (m_loading)
        return;
    // Same order as the combo box entries and as the results of AmpIndex; the three have to change
    // together. Choosing "4 Dcd" for parameter 2 sets P2E to "4,0".
    static const char *const values[] = {"0,0", "4,0", "3,0"};
    if (index < 0 || index > 2)
        return;
    Working.SetKeywordValue(QStringLiteral("P%1E").arg(param), QString::fromLatin1(values[index]));
    Working.Modified = true;
    MarkChanged();
}

// Lets the user edit the full keyword list in a dialog with its own copy, so Cancel there leaves
// Working as it was. In edit mode that dialog enables OK only after an edit, so an accepted dialog
// can be taken as a change without comparing the lists.
void THeaderForm::AllKeywordsClicked()
{
    try {
        Tkeyworddlg dialog(this);
        dialog.KeywordDir = KeywordDir;
        // Set before loading, so that the rows are created with the right cells editable and OK
        // starts out disabled.
        dialog.SetEditMode(true);
        dialog.LoadFromFcs(Working);
        if (!dialog.Execute())
            return;
        Working.CopyKeywordsFrom(dialog.Working, false, true);
        Working.Modified = true;
        MarkChanged();
        // The dialog may have added, removed or altered parameter keywords, so the facts, edits
        // and grid are all read again.
        Fill();
    } catch (const std::exception &e) {
        // The handler accepts any standard exception but takes the text from Message() where it is
        // one of the program's own, as what() yields only local 8-bit text.
        const auto *ours = dynamic_cast<const Exception *>(&e);
        Notifier().Error(QStringLiteral("Error"), QStringLiteral("Could not launch keyword dialog.  The error was ") +
                                                      (ours ? ours->Message() : QString::fromLocal8Bit(e.what())));
    }
}

void THeaderForm::CopyToClipboardClicked()
{
    QApplication::clipboard()->setText(Working.Keywords.join(u'\n'));
}

void THeaderForm::PrintClicked()
{
    try {
        // No printer, whether because no provider is set or because the provider gave none, means
        // nothing is printed and no message appears.
        std::unique_ptr<QPrinter> printer = m_printer ? m_printer(this) : nullptr;
        if (printer)
            PrintKeywordLines(*printer, Working.FileName, Working.Keywords);
    } catch (const Exception &e) {
        Notifier().Error(QStringLiteral("Error"), e.Message());
    }
}

// The keyword must match the table entry exactly, as in "DATE"; an unknown one gives nullptr.
QLineEdit *THeaderForm::Edit(const QString &keyword) const
{
    for (const TEdit &e : m_edits)
        if (e.keyword == keyword)
            return e.edit;
    return nullptr;
}

QString THeaderForm::FactText(const QString &caption) const
{
    for (const auto &[c, label] : m_facts)
        if (c == caption)
            return label->text();
    return {};
}

// Counts parameters from 1; outside the present range the result is nullptr.
QComboBox *THeaderForm::AmpChoice(int param) const
{
    return param >= 1 && param <= int(m_amps.size()) ? m_amps[size_t(param - 1)] : nullptr;
}
