/*
 * Collects data files and, for each, a parameter and a gating formula for a new histogram or
 * overlay. Browse runs by itself once the dialog's event loop starts, reads the chosen files'
 * headers and fills m_entries through AddFile. Rows of lstFiles and entries of m_entries
 * correspond by index and have to be changed together. SelectEntry shows one entry, the list and
 * formula handlers write into the selected one, and the copy buttons write into all. m_showing
 * keeps the list handlers quiet while code changes the lists. ChooseNewHistograms wraps it all and
 * appends the entries to the caller's list.
 */
#include "pageobjects/ui/open_hist_form.h"

#include "analysis/gates/gate_manager.h"
#include "analysis/ui/gate_formula_combo.h"
#include "document/data_file_header.h"
#include "fcsdata/fcs_file.h"
#include "foundation/display_names.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "pageobjects/useroptions/user_options.h"
#include "pageobjects/useroptions/user_parameter_titles.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"
#include "platform/ui/file_chooser.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
// The parameters a header offers: its count, or "$PAR" when the header gave none; never more
// than the keyword lines the file holds, since every parameter has at least one.
int32_t ParameterCount(const Tfcs &header)
{
    int32_t count = header.ParamCount;
    if (count == 0)
        count = header.GetKeywordValue(QStringLiteral("$PAR")).trimmed().toInt();
    // A header claiming 500 parameters with 40 keyword lines yields 40. Text that is no number
    // reads as 0, and a negative count becomes 0 too.
    return std::clamp<int32_t>(count, 0, int32_t(header.Keywords.size()));
}
} // namespace

TOpenHistForm::TOpenHistForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TOpenHistForm"));
    setWindowTitle(QStringLiteral("OpenHistForm"));
    const auto button = [this](const char *name, const char *text) {
        auto *b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        // Without this Return could press whichever button has the focus, such as Clear; OK alone
        // is made the default below.
        b->setAutoDefault(false);
        return b;
    };
    lstFiles = new QListWidget(this);
    lstFiles->setObjectName(QStringLiteral("lstFiles"));
    btnBrowse = button("btnBrowse", "Browse");
    btnClear = button("btnClear", "Clear");
    btnRemove = button("btnRemove", "Remove");
    lstXParm = new QListWidget(this);
    lstXParm->setObjectName(QStringLiteral("lstXParm"));
    btnParmCopyAll = button("btnParmCopyAll", "Copy to All");
    comGate = new TGateFormulaCombo(this);
    comGate->setObjectName(QStringLiteral("comGate"));
    btnGateCopyAll = button("btnGateCopyAll", "Copy to All");
    btnOk = button("btnOk", "OK");
    btnOk->setDefault(true);
    btnOk->setEnabled(false);
    btnCancel = button("btnCancel", "Cancel");

    auto *fileButtons = new QVBoxLayout;
    for (QPushButton *b : {btnBrowse, btnClear, btnRemove})
        fileButtons->addWidget(b);
    fileButtons->addStretch(1);
    auto *files = new QHBoxLayout;
    files->addWidget(lstFiles, 1);
    files->addLayout(fileButtons);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Parameter(s)"), this), 0, 0);
    grid->addWidget(lstXParm, 1, 0);
    grid->addWidget(btnParmCopyAll, 1, 1, Qt::AlignTop);
    grid->addWidget(new QLabel(QStringLiteral("Gating Formula"), this), 2, 0);
    grid->addWidget(comGate, 3, 0);
    grid->addWidget(btnGateCopyAll, 3, 1);
    auto *okRow = new QHBoxLayout;
    okRow->addStretch(1);
    okRow->addWidget(btnOk);
    okRow->addWidget(btnCancel);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(new QLabel(QStringLiteral("Open Histogram(s) for Files"), this));
    outer->addLayout(files, 1);
    outer->addLayout(grid, 1);
    outer->addLayout(okRow);
    resize(480, 520);

    connect(btnBrowse, &QPushButton::clicked, this, &TOpenHistForm::Browse);
    connect(btnClear, &QPushButton::clicked, this, &TOpenHistForm::ClearClicked);
    connect(btnRemove, &QPushButton::clicked, this, &TOpenHistForm::RemoveClicked);
    connect(btnParmCopyAll, &QPushButton::clicked, this, &TOpenHistForm::CopyParameterToAll);
    connect(btnGateCopyAll, &QPushButton::clicked, this, &TOpenHistForm::CopyGateToAll);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lstFiles, &QListWidget::currentRowChanged, this, [this](int row) {
        // SelectEntry sets the row itself, so without the flag it would be entered again from its
        // own call.
        if (!m_showing)
            SelectEntry(row);
    });
    connect(lstXParm, &QListWidget::currentRowChanged, this, [this](int row) {
        // Rows count from 0 and parameters from 1: the third row stores parameter 3.
        if (!m_showing && row >= 0 && Selected() >= 0)
            m_entries.GetItem(Selected()).xparm = row + 1;
    });
    connect(comGate, &TGateFormulaCombo::formulaAccepted, this, [this](const QString &text) {
        if (Selected() >= 0)
            m_entries.GetItem(Selected()).gatestr = text;
    });
}

// Shared start of Execute and Open. It throws before the dialog is shown when GateManager is not
// set, as the formula box and the copy button depend on it.
void TOpenHistForm::Prepare()
{
    if (Plot)
        setWindowTitle(QStringLiteral("Add overlay(s) for: ") + Plot->GetIdentifierText());
    if (!GateManager)
        throw Exception(QStringLiteral("OpenDotForm.execute was called before setting the gate manager"));
    comGate->SetGateManager(GateManager);
    // The files are asked for over the dialog once it is on the screen.
    QMetaObject::invokeMethod(this, &TOpenHistForm::Browse, Qt::QueuedConnection);
}

bool TOpenHistForm::Execute()
{
    Prepare();
    return exec() == QDialog::Accepted;
}

void TOpenHistForm::Open()
{
    Prepare();
    open();
}

// The row is checked against the entries as well as the list, because the two differ for a moment
// while an entry is being added or removed.
int TOpenHistForm::Selected() const
{
    const int row = lstFiles->currentRow();
    return row >= 0 && row < m_entries.Count() ? row : -1;
}

void TOpenHistForm::Browse()
{
    QStringList names;
    if (FileBrowser)
        FileBrowser(this, names, 1);
    else
    {
        TFileChooserRequest request;
        request.Title = QStringLiteral("Choose file(s) for histogram");
        request.Filter = QStringLiteral("FCS files (*.*)|*.*|FCS files (*.fcs)|*.fcs|6Quor files (*.*)|*.*");
        request.Mode = TFileChooserRequest::TMode::OpenMultiple;
        const TFileChooserResult chosen = FileChooser().Choose(request, this);
        if (chosen.Accepted)
            names = chosen.FileNames;
    }
    if (names.isEmpty())
        return;
    // A new choice replaces the old entries, while a cancelled one has returned above and keeps
    // them. If every new file is refused, the list ends up empty and OK is off.
    ClearClicked();
    QStringList refused;
    for (const QString &name : names)
    {
        QString problem;
        // Regular files only, headers only: a pipe or device among the names would block.
        if (std::unique_ptr<Tfcs> header = ReadDataFileHeader(name, &problem))
            AddFile(name, *header);
        else
            refused << name + QStringLiteral(": ") + problem;
    }
    // Refused files are gathered into one message, and the readable ones stay in the list.
    if (!refused.isEmpty())
        Notifier().Error(QStringLiteral("Error"), refused.join(QLatin1Char('\n')));
    // AddFile leaves the last file selected, so the selection goes back to the first.
    if (m_entries.Count() > 0)
        SelectEntry(0);
}

void TOpenHistForm::AddFile(const QString &fileName, const Tfcs &header)
{
    TUserOptions *options = Layout ? Layout->GetUserOptions() : nullptr;
    Thistinfo &info = m_entries.Add();
    info.filename = fileName;
    const int32_t count = ParameterCount(header);
    info.xparm = 1;
    // For an overlay the plot's first parameter is proposed, kept within what the file has. If the
    // plot uses 7 and the file has 5, the result is 5; a file with no parameters still gets 1.
    if (Plot)
        if (const T1DFcsOverlay *first = Plot->FirstFcsOverlay())
            info.xparm = std::max(1, std::min(count, first->GetxParm()));
    // Title 0 belongs to parameter 1, the offset that SelectEntry and the parameter list handler
    // rely on.
    for (int32_t n = 1; n <= count; ++n)
        info.parmTitles << deriveParameterTitle(&header, n, options, LabelSets);
    lstFiles->addItem(displayFileName(fileName, options && options->ShowDirectories));
    // The entry and its row both exist by now, which the selection needs.
    SelectEntry(m_entries.Count() - 1);
    EnableOk();
}

// Loads an entry into the controls without writing back to it. An index out of range just empties
// the parameter list. The flag ends as false whatever it was before, so a caller cannot count on
// its own setting lasting past this call.
void TOpenHistForm::SelectEntry(int index)
{
    m_showing = true;
    lstXParm->clear();
    if (index >= 0 && index < m_entries.Count())
    {
        lstFiles->setCurrentRow(index);
        const Thistinfo &info = m_entries.GetItem(index);
        lstXParm->addItems(info.parmTitles);
        lstXParm->setCurrentRow(info.xparm - 1);
        comGate->setEditText(info.gatestr);
    }
    m_showing = false;
}

void TOpenHistForm::EnableOk()
{
    btnOk->setEnabled(m_entries.Count() > 0);
}

void TOpenHistForm::CopyParameterToAll()
{
    const int row = lstXParm->currentRow();
    if (row < 0)
        return;
    for (int i = 0; i < m_entries.Count(); ++i)
    {
        Thistinfo &info = m_entries.GetItem(i);
        // Files with fewer parameters get their last one: copying parameter 7 to a file with 4
        // stores 4, and a file with none stores 1.
        info.xparm = std::max(1, std::min(int32_t(info.parmTitles.size()), row + 1));
    }
}

void TOpenHistForm::CopyGateToAll()
{
    const QString text = comGate->currentText();
    // The box's own check runs only when it is left; a refused formula never reaches the entries.
    if (!GateManager || !GateManager->ValidateFormula(text))
        return;
    for (int i = 0; i < m_entries.Count(); ++i)
        m_entries.GetItem(i).gatestr = text;
}

void TOpenHistForm::RemoveClicked()
{
    const int index = Selected();
    if (index < 0)
        return;
    m_entries.Delete(index);
    m_showing = true;
    // takeItem hands the item over to the caller, so it is deleted here. Taking it can change the
    // current row, and the flag keeps that from loading an entry in between.
    delete lstFiles->takeItem(index);
    m_showing = false;
    if (m_entries.Count() == 0)
    {
        lstXParm->clear();
        EnableOk();
        return;
    }
    // The first entry is shown after a removal, whichever one was removed.
    SelectEntry(0);
}

void TOpenHistForm::ClearClicked()
{
    m_entries.Clear();
    // The entries are already gone, so the row changes caused by clearing must not reach the
    // handlers.
    m_showing = true;
    lstFiles->clear();
    lstXParm->clear();
    m_showing = false;
    EnableOk();
}

// Runs the dialog for a layout and appends the chosen entries to those the caller already has.
// Cancelling leaves the caller's list untouched.
bool ChooseNewHistograms(QWidget *parent, IBaseLayout &layout, TFileBrowser browser, THistInfoList &entries)
{
    TOpenHistForm form(parent);
    form.GateManager = layout.GetGateManager();
    form.Layout = &layout;
    form.LabelSets = layout.GetParamLabelSets();
    form.FileBrowser = std::move(browser);
    if (!form.Execute())
        return false;
    for (int i = 0; i < form.Entries().Count(); ++i)
    {
        const Thistinfo &from = form.Entries().GetItem(i);
        // The form owns its entries and dies at the end of this function, so each one is copied
        // field by field.
        Thistinfo &to = entries.Add();
        to.filename = from.filename;
        to.xparm = from.xparm;
        to.gatestr = from.gatestr;
        to.parmTitles = from.parmTitles;
    }
    return form.Entries().Count() > 0;
}
