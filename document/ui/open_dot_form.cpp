/*
 * Collects the settings for new 2D plots or overlays in m_entries, where entry i always belongs to
 * row i of the file list. Browse reads the header of each chosen file and AddEntry turns it into
 * an entry. Selecting a row runs ShowEntry, which copies the entry into the controls, and the
 * handlers of those controls write the user's changes back into the selected entry. Methods that
 * add or remove entries change m_entries before the file list, because row changes in the list
 * call ShowEntry, which reads m_entries. The caller sets GateManager before Execute and reads the
 * entries afterwards.
 */
#include "document/ui/open_dot_form.h"

#include "analysis/overlays/overlay_2d.h"
#include "analysis/ui/gate_formula_combo.h"
#include "document/data_file_header.h"
#include "fcsdata/fcs_file.h"
#include "foundation/display_names.h"
#include "pageobjects/useroptions/user_options.h"
#include "pageobjects/useroptions/user_parameter_titles.h"
#include "platform/error.h"
#include "platform/ui/file_chooser.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The parameters a header offers: its count, or "$PAR" when the count is 0. A parameter has
// at least one keyword line, so a count beyond the lines the file holds is cut to them
// before the dialog makes a title for each.
int32_t ParameterCount(const Tfcs &header)
{
    // With ParamCount 0, a "$PAR" of 8 and only 5 keywords the result is 5. A "$PAR" that is
    // absent or not a number reads as 0, and a negative count is raised to 0.
    int32_t count = header.ParamCount;
    if (count == 0)
        count = header.GetKeywordValue(QStringLiteral("$PAR")).trimmed().toInt();
    return std::clamp<int32_t>(count, 0, int32_t(header.Keywords.size()));
}

} // namespace

Topendotform::Topendotform(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Open 2D Plots"));
    BuildControls();
}

void Topendotform::BuildControls()
{
    const auto button = [this](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        // A push button in a dialog is otherwise an auto-default one, and Enter would press
        // whichever has the focus; here Enter stays with OK.
        b->setAutoDefault(false);
        return b;
    };
    m_files = new QListWidget(this);
    m_files->setObjectName(QStringLiteral("lstFiles"));
    QPushButton *browse = button(QStringLiteral("btnBrowse"), QStringLiteral("Browse"));
    QPushButton *remove = button(QStringLiteral("btnRemove"), QStringLiteral("Remove"));
    QPushButton *clear = button(QStringLiteral("btnClear"), QStringLiteral("Clear"));
    QPushButton *another = button(QStringLiteral("btnDup"), QStringLiteral("Another"));
    m_xParm = new QListWidget(this);
    m_xParm->setObjectName(QStringLiteral("lstXParm"));
    m_yParm = new QListWidget(this);
    m_yParm->setObjectName(QStringLiteral("lstYParm"));
    QPushButton *copyX = button(QStringLiteral("btnCopytoAllX"), QStringLiteral("Copy to All"));
    QPushButton *copyY = button(QStringLiteral("btnCopyToAllY"), QStringLiteral("Copy to All"));
    QPushButton *copyGate = button(QStringLiteral("btnCopyToAllGate"), QStringLiteral("Copy to All"));
    m_gate = new TGateFormulaCombo(this);
    m_gate->setObjectName(QStringLiteral("comGate"));
    m_plotType = new QComboBox(this);
    m_plotType->setObjectName(QStringLiteral("comPlotType"));
    m_ok = button(QStringLiteral("btnOk"), QStringLiteral("OK"));
    // Stays disabled until EnableOk finds at least one entry.
    m_ok->setEnabled(false);
    m_ok->setDefault(true);
    QPushButton *cancel = button(QStringLiteral("cancbtn"), QStringLiteral("Cancel"));

    connect(browse, &QPushButton::clicked, this, &Topendotform::Browse);
    connect(remove, &QPushButton::clicked, this, &Topendotform::RemoveClicked);
    connect(clear, &QPushButton::clicked, this, &Topendotform::ClearClicked);
    connect(another, &QPushButton::clicked, this, &Topendotform::AnotherClicked);
    connect(copyX, &QPushButton::clicked, this, &Topendotform::CopyToAllX);
    connect(copyY, &QPushButton::clicked, this, &Topendotform::CopyToAllY);
    connect(copyGate, &QPushButton::clicked, this, &Topendotform::CopyToAllGate);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Fires for row changes made by the code as well as by the user, so setCurrentRow is enough to
    // refresh the controls, provided the row really changes.
    connect(m_files, &QListWidget::currentRowChanged, this, &Topendotform::ShowEntry);
    // List rows count from 0 and parameters from 1, so row 2 is stored as parameter 3. Row -1,
    // which means no selection, leaves the entry as it is.
    connect(m_xParm, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_showing && row >= 0 && Selected() >= 0)
            m_entries.GetItem(Selected())->xparm = row + 1;
    });
    connect(m_yParm, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_showing && row >= 0 && Selected() >= 0)
            m_entries.GetItem(Selected())->yparm = row + 1;
    });
    // The list's index is stored as the plot kind itself, which is why SetPlotTypeNames needs the
    // names in kind order.
    connect(m_plotType, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_showing && index >= 0 && Selected() >= 0)
            m_entries.GetItem(Selected())->PlotKind = uint8_t(index);
    });
    // The entry takes the formula when the combo box reports it as accepted, not at each change of
    // the text.
    connect(m_gate, &TGateFormulaCombo::formulaAccepted, this, [this](const QString &text) {
        if (Selected() >= 0)
            m_entries.GetItem(Selected())->GateFormula = text;
    });

    auto *fileButtons = new QVBoxLayout;
    for (QPushButton *b : {browse, remove, clear, another})
        fileButtons->addWidget(b);
    fileButtons->addStretch();
    auto *filesRow = new QHBoxLayout;
    filesRow->addWidget(m_files, 1);
    filesRow->addLayout(fileButtons);

    auto *parms = new QGridLayout;
    parms->addWidget(new QLabel(QStringLiteral("X-Axis Parameter"), this), 0, 0);
    parms->addWidget(new QLabel(QStringLiteral("Y-Axis Parameter"), this), 0, 2);
    parms->addWidget(m_xParm, 1, 0);
    auto *versus = new QLabel(QStringLiteral("VS."), this);
    versus->setAlignment(Qt::AlignCenter);
    parms->addWidget(versus, 1, 1);
    parms->addWidget(m_yParm, 1, 2);
    parms->addWidget(copyX, 2, 0, Qt::AlignLeft);
    parms->addWidget(copyY, 2, 2, Qt::AlignLeft);
    parms->setColumnStretch(0, 1);
    parms->setColumnStretch(2, 1);

    auto *gateRow = new QGridLayout;
    gateRow->addWidget(new QLabel(QStringLiteral("Gating Formula"), this), 0, 0);
    gateRow->addWidget(new QLabel(QStringLiteral("Plot Type:"), this), 0, 2);
    gateRow->addWidget(m_gate, 1, 0);
    gateRow->addWidget(copyGate, 1, 1);
    gateRow->addWidget(m_plotType, 1, 2);
    gateRow->setColumnStretch(0, 1);

    auto *okRow = new QHBoxLayout;
    okRow->addStretch();
    okRow->addWidget(m_ok);
    okRow->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Open 2D Plot(s) for Files:"), this));
    layout->addLayout(filesRow);
    layout->addLayout(parms, 1);
    layout->addLayout(gateRow);
    layout->addLayout(okRow);
    resize(520, 560);
}

void Topendotform::SetPlotTypeNames(const QStringList &names)
{
    // Filling an empty combo box selects index 0; unblocked, that signal would set the selected
    // entry's PlotKind to 0.
    const QSignalBlocker block(m_plotType);
    m_plotType->clear();
    m_plotType->addItems(names);
}

int Topendotform::Selected() const
{
    // Answers -1 when no row is current or the row has no entry, so callers test the result before
    // they index m_entries.
    const int row = m_files->currentRow();
    return row >= 0 && row < m_entries.Count() ? row : -1;
}

// --- running --------------------------------------------------------------------------------

bool Topendotform::Execute()
{
    // Overlays go onto an existing plot, so the user cannot choose a plot type for them.
    if (TargetPlot) {
        setWindowTitle(QStringLiteral("Add overlay(s) for: ") + TargetPlotName);
        m_plotType->setEnabled(false);
    }
    if (!GateManager)
        throw Exception(QStringLiteral("OpenDotForm.execute was called before setting the gate manager"));
    m_gate->SetGateManager(GateManager);
    // The choice of files opens over the dialog, which then runs modally.
    show();
    // When this choice is cancelled the dialog still runs, with OK disabled as long as there are
    // no entries.
    Browse();
    // Qt applies modality only when a window is shown, so the visible dialog has to be hidden
    // before exec shows it again.
    hide();
    return exec() == QDialog::Accepted;
}

void Topendotform::Browse()
{
    QStringList names;
    if (FileBrowser) {
        FileBrowser(nullptr, names, 1);
    } else {
        TFileChooserRequest request;
        request.Title = QStringLiteral("Select Files for 2D plot");
        request.Filter = QStringLiteral("All Files (*.*)|*.*|FCS Files (*.fcs)|*.fcs");
        request.Mode = TFileChooserRequest::TMode::OpenMultiple;
        const TFileChooserResult chosen = FileChooser().Choose(request, this);
        if (chosen.Accepted)
            names = chosen.FileNames;
    }
    // A cancelled choice leaves the present entries untouched.
    if (names.isEmpty())
        return;
    // The old entries go before any header is read; if none of the new files can be read, the list
    // ends up empty and OK disabled.
    ClearClicked();
    for (const QString &name : names)
        if (std::unique_ptr<Tfcs> header = ReadDataFileHeader(name))
            AddEntry(name, *header);
    // AddEntry leaves the last added file selected, so the selection is moved back to the first.
    if (m_entries.Count() > 0)
        m_files->setCurrentRow(0);
}

// --- entries --------------------------------------------------------------------------------

void Topendotform::AddEntry(const QString &fileName, const Tfcs &header)
{
    // Without a layout, options is null and the file name is requested without directories.
    TUserOptions *options = Layout ? Layout->GetUserOptions() : nullptr;
    Tdotinfo info;
    info.FileName = fileName;
    info.PlotKind = PlotKind;
    const int32_t count = ParameterCount(header);
    // Each axis is limited to the parameters of this file: if the first overlay shows 3 against 12
    // and the file has 8, the entry starts with 3 against 8. Without such an overlay the defaults
    // of Tdotinfo stay.
    if (TargetPlot && TargetPlot->GetOverlayCount() > 0) {
        const T2DFcsOverlay *first = TargetPlot->GetOverlay(0);
        info.xparm = std::min(count, first->GetxParm());
        info.yparm = std::min(count, first->Getyparm());
    }
    // Titles are added in parameter order, so row n - 1 of both parameter lists stands for
    // parameter n.
    for (int32_t n = 1; n <= count; ++n)
        info.ParamNames << deriveParameterTitle(&header, n, options, LabelSets);
    // The entry must be stored before the row is selected, since the selection makes ShowEntry
    // read it.
    m_entries.Add(info);
    m_files->addItem(displayFileName(fileName, options && options->ShowDirectories));
    m_files->setCurrentRow(m_files->count() - 1);
    EnableOk();
}

void Topendotform::ShowEntry(int index)
{
    // While this is set, the parameter and plot-type handlers ignore changes, so filling the
    // controls is not written back as the user's choice.
    m_showing = true;
    m_xParm->clear();
    m_yParm->clear();
    // Any other index only empties the parameter lists; the plot type and gate text keep what they
    // showed.
    if (index >= 0 && index < m_entries.Count()) {
        const Tdotinfo &info = *m_entries.GetItem(index);
        m_xParm->addItems(info.ParamNames);
        m_yParm->addItems(info.ParamNames);
        // A parameter of 0 gives row -1, which selects nothing.
        m_xParm->setCurrentRow(info.xparm - 1);
        m_yParm->setCurrentRow(info.yparm - 1);
        m_plotType->setCurrentIndex(info.PlotKind);
        m_gate->setEditText(info.GateFormula);
    }
    m_showing = false;
}

void Topendotform::EnableOk()
{
    m_ok->setEnabled(m_entries.Count() > 0);
}

void Topendotform::AnotherClicked()
{
    const int index = Selected();
    if (index < 0)
        return;
    // Taken by value, so that it does not depend on the item's place in the list while Insert
    // changes that list.
    const Tdotinfo copy = *m_entries.GetItem(index);
    // The copy goes in front of the original: A, B with B selected becomes A, B, B with the middle
    // row current. Editing then changes the copy.
    m_entries.Insert(index, copy);
    m_files->insertItem(index, m_files->item(index)->text());
    m_files->setCurrentRow(index);
}

void Topendotform::RemoveClicked()
{
    const int index = Selected();
    if (index < 0)
        return;
    m_entries.Delete(index);
    // takeItem hands the item over to the caller, which has to delete it.
    delete m_files->takeItem(index);
    if (m_entries.Count() == 0) {
        ShowEntry(-1);
        EnableOk();
        return;
    }
    // If row 0 is already current, setCurrentRow sends no signal, and the controls could still
    // show another entry; ShowEntry is therefore called directly as well.
    m_files->setCurrentRow(0);
    ShowEntry(0);
}

void Topendotform::ClearClicked()
{
    // The entries go first, so a row change caused by emptying the file list finds no entry to
    // show.
    m_entries.Clear();
    m_files->clear();
    ShowEntry(-1);
    EnableOk();
}

// Each entry takes the selected entry's choice as far as its own file has that parameter.
void Topendotform::CopyToAllX()
{
    // With row 4 selected, parameter 5 is copied; an entry whose ParamCount is 3 gets 3 instead.
    // Without a selected row nothing changes.
    const int row = m_xParm->currentRow();
    if (row < 0)
        return;
    for (int i = 0; i < m_entries.Count(); ++i) {
        Tdotinfo &info = *m_entries.GetItem(i);
        info.xparm = std::min(info.ParamCount(), row + 1);
    }
}

void Topendotform::CopyToAllY()
{
    // Works as CopyToAllX does, for the y parameter and with the same limit per entry.
    const int row = m_yParm->currentRow();
    if (row < 0)
        return;
    for (int i = 0; i < m_entries.Count(); ++i) {
        Tdotinfo &info = *m_entries.GetItem(i);
        info.yparm = std::min(info.ParamCount(), row + 1);
    }
}

void Topendotform::CopyToAllGate()
{
    // Takes the text as it stands in the box, whether or not it was reported as accepted; an empty
    // box empties every entry's formula.
    for (int i = 0; i < m_entries.Count(); ++i)
        m_entries.GetItem(i)->GateFormula = m_gate->currentText();
}
