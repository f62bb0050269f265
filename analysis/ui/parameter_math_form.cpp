/*
 * Two dialogs edit parameter-math items: one shows a single item as controls for one data file,
 * the other keeps a list of items and opens the first for a new or edited entry. Edits go to the
 * dialogs' own items, so a caller picks up the result after Execute returns true; Perform is
 * different, as it runs an item on the current file at once. In the item dialog the public
 * pointers come first, then SetFcs and SetCompensationManager, then LoadItem, which selects among
 * the entries those two create. Control values return to the item in ReadItem, called from accept.
 * The two free functions at the end run the dialogs over a math manager.
 */
#include "analysis/ui/parameter_math_form.h"

#include "analysis/compensation/compensation.h"
#include "analysis/compensation/compensation_manager.h"
#include "analysis/gates/gate_event_gate.h"
#include "analysis/gates/gate_manager.h"
#include "analysis/parammath/math_manager.h"
#include "analysis/ui/gate_formula_combo.h"
#include "fcsdata/fcs_file.h"
#include "foundation/display_names.h"
#include "foundation/layout_interfaces.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{
// Window title until SetFcs puts the file name in its place, and the caption of the error that
// accept shows.
const QString kItemCaption = QStringLiteral("Parameter Math");
const QString kSequenceCaption = QStringLiteral("Parameter Math Sequence");

QComboBox *Combo(QWidget *parent, const char *name)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    return combo;
}

// Selects index when the box has that entry; otherwise leaves it on no entry.
void SelectIfPresent(QComboBox *combo, int index)
{
    // Index 3 in a box of three entries gives -1, as does any negative index. ReadItem skips a box
    // at -1, so the item's stored value stays as it was.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

// Runs the body of a button handler and turns an Exception into a message. Qt does not support
// exceptions that leave a slot through its signal dispatch, so handlers that may throw are wrapped
// in this.
template <class Action>
void Shown(const QString &caption, Action &&action)
{
    try {
        action();
    } catch (const Exception &e) {
        Notifier().Error(caption, e.Message());
    }
}
} // namespace

// ---- the item dialog -----------------------------------------------------------------------------

TParameterMathForm::TParameterMathForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ParameterMathForm"));
    setWindowTitle(kItemCaption);
    // The collection gets its single entry here, which is what makes Items(0) valid in LoadItem,
    // ReadItem and Item.
    m_items.Add();

    comOutputParam = Combo(this, "comOutputParam");
    lblOutputName = new QLabel(QStringLiteral("Output Parameter Name"), this);
    edtOutputName = new QLineEdit(this);
    edtOutputName->setObjectName(QStringLiteral("edtOutputName"));
    comGateFormula = new TGateFormulaCombo(this);
    comGateFormula->setObjectName(QStringLiteral("comGateFormula"));
    comGateFormula->setEditable(true);
    cmbComp = Combo(this, "cmbComp");
    rbSimple = new QRadioButton(QStringLiteral("Simple"), this);
    rbSimple->setObjectName(QStringLiteral("rbSimple"));
    rbFormula = new QRadioButton(QStringLiteral("Formula"), this);
    rbFormula->setObjectName(QStringLiteral("rbFormula"));
    comFirstInputParam = Combo(this, "comFirstInputParam");
    comOperation = Combo(this, "comOperation");
    // The position of each entry is the numeric value of TMathTypes: LoadItem and ReadItem cast
    // between the two without a table. A new operation must therefore stand at the index of its
    // enum value, and reordering the texts would change what stored items mean.
    comOperation->addItems({QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("/"),
                            QStringLiteral("->4 dcd log"), QStringLiteral("->3 dcd log")});
    comSecondInputParam = Combo(this, "comSecondInputParam");
    lblConst = new QLabel(QStringLiteral("Constant:"), this);
    edtConstant = new QLineEdit(this);
    edtConstant->setObjectName(QStringLiteral("edtConstant"));
    memFormula = new QPlainTextEdit(this);
    memFormula->setObjectName(QStringLiteral("memFormula"));
    btnCalc = new QPushButton(QStringLiteral("Calculate"), this);
    btnCalc->setObjectName(QStringLiteral("btnCalc"));
    btnCalc->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *output = new QFormLayout;
    output->addRow(QStringLiteral("Output Parameter"), comOutputParam);
    output->addRow(lblOutputName, edtOutputName);
    output->addRow(QStringLiteral("Use Gate Formula"), comGateFormula);
    output->addRow(QStringLiteral("Use Compensation"), cmbComp);
    auto *mode = new QHBoxLayout;
    mode->addWidget(rbSimple);
    mode->addWidget(rbFormula);
    mode->addStretch();
    auto *simple = new QFormLayout;
    simple->addRow(QStringLiteral("First Input Parameter"), comFirstInputParam);
    simple->addRow(QStringLiteral("Operation"), comOperation);
    simple->addRow(QStringLiteral("Second Input Parameter"), comSecondInputParam);
    simple->addRow(lblConst, edtConstant);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnCalc);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(output);
    layout->addLayout(mode);
    layout->addLayout(simple);
    layout->addWidget(new QLabel(QStringLiteral("Formula"), this));
    layout->addWidget(memFormula);
    layout->addLayout(buttons);
    resize(460, 480);

    connect(comOutputParam, &QComboBox::currentIndexChanged, this, [this] { UpdateVisibility(); });
    connect(comSecondInputParam, &QComboBox::currentIndexChanged, this, [this] { UpdateVisibility(); });
    // One connection serves both radio buttons. They share a parent and exclude each other, so
    // choosing Formula also toggles Simple.
    connect(rbSimple, &QRadioButton::toggled, this, [this] { UpdateVisibility(); });
    connect(btnCalc, &QPushButton::clicked, this, &TParameterMathForm::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    rbSimple->setChecked(true);
    // Gives the box a valid "None" row even when no compensation manager is set. Row i of cmbComp
    // belongs to entry i of m_compIds, and -1 stands for no compensation.
    cmbComp->addItem(QStringLiteral("None"));
    m_compIds.AddInt(-1);
    cmbComp->setCurrentIndex(0);
    UpdateVisibility();
}

TParameterMathForm::~TParameterMathForm() = default;

// Reads UserOptions and LabelSets while it builds the titles, so both must be set before the call.
// It also resets the output box to "New", and so has to run before LoadItem.
void TParameterMathForm::SetFcs(const Tfcs &file)
{
    if (!UserOptions)
        throw Exception(QStringLiteral("Cannot assign FCS to tParameterMathForm when useroptions is NIL"));
    const TPlotOptionsFcs &plot = UserOptions->PlotOptionsFcs;
    // Titles as the default data-file plot options make them; specified text counts as the file's.
    const TDerivePlotTitles source = plot.deriveTitlesFrom == dptSpecifiedText ? dptFcsFile : plot.deriveTitlesFrom;
    m_paramCount = file.ParamCount;
    QStringList entries;
    // Parameters count from 1, rows from 0. With three parameters the output box holds New, #1,
    // #2, #3 in rows 0 to 3, so its row is the parameter number; in the input boxes #1 to #3 are
    // rows 0 to 2, and "Constant" is row 3 of the second one. The title is appended after arg()
    // has run, so a percent sign in it is left alone.
    for (int n = 1; n <= m_paramCount; ++n)
        entries << QStringLiteral("#%1: ").arg(n) +
                       deriveParameterTitleFrom(&file, n, source, LabelSets, plot.paramLabelSetListIndex,
                                                plot.nameOrStainLabel != 0);
    // Clearing and filling fire currentIndexChanged, so UpdateVisibility also runs while the boxes
    // are half filled and has to cope with empty ones.
    comOutputParam->clear();
    comOutputParam->addItem(QStringLiteral("New"));
    comOutputParam->addItems(entries);
    comFirstInputParam->clear();
    comFirstInputParam->addItems(entries);
    comSecondInputParam->clear();
    comSecondInputParam->addItems(entries);
    comSecondInputParam->addItem(QStringLiteral("Constant"));
    comOutputParam->setCurrentIndex(0);
    // The operations do not depend on the file and are not refilled, so an earlier choice stays.
    if (comOperation->currentIndex() < 0)
        comOperation->setCurrentIndex(0);
    // A file without parameters leaves this box empty. The second input box has at least
    // "Constant" to select.
    if (comFirstInputParam->currentIndex() < 0 && comFirstInputParam->count() > 0)
        comFirstInputParam->setCurrentIndex(0);
    if (comSecondInputParam->currentIndex() < 0)
        comSecondInputParam->setCurrentIndex(0);
    const bool folders = UserOptions->ShowDirectories;
    setWindowTitle(QStringLiteral("Parameter Math: ") + displayFileName(file.FileName, folders));
    UpdateVisibility();
}

// Rebuilds the box and the ID list together, so that row i + 1 is set i of the manager. A null
// manager leaves "None" alone. The selection returns to "None", so a call after LoadItem would
// drop the item's compensation from the box.
void TParameterMathForm::SetCompensationManager(const tCompensationManager *manager)
{
    cmbComp->clear();
    m_compIds.Clear();
    cmbComp->addItem(QStringLiteral("None"));
    m_compIds.AddInt(-1);
    if (manager)
        for (int i = 0; i < manager->Count(); ++i) {
            cmbComp->addItem(manager->GetComp(i)->Desc());
            m_compIds.AddInt(manager->GetComp(i)->ID());
        }
    cmbComp->setCurrentIndex(0);
}

void TParameterMathForm::SetButtonMode(int mode)
{
    btnCalc->setText(mode == 1 ? QStringLiteral("Calculate") : QStringLiteral("OK"));
}

void TParameterMathForm::LoadItem(const TMathItem &item)
{
    TMathItem &mine = m_items.Items(0);
    // The whole item is copied before any control is set. A parameter or operation that no entry
    // can show thus stays in the item, because ReadItem writes those fields only from a box with a
    // selection.
    mine.Assign(item);
    // The output number is the row itself, 0 being "New". The first input is shifted by one:
    // parameter 1 is row 0, and a value of 0 becomes -1, no entry.
    SelectIfPresent(comOutputParam, item.outputparm);
    SelectIfPresent(comFirstInputParam, item.parm1 - 1);
    // A second parameter of 0 marks the constant, which is the last row. The check against
    // m_paramCount below is needed because of that extra row: with three parameters, a stored 4
    // would give row 3 and show "Constant" instead of no entry.
    if (item.parm2 == 0)
        comSecondInputParam->setCurrentIndex(comSecondInputParam->count() - 1);
    else
        SelectIfPresent(comSecondInputParam, item.parm2 <= m_paramCount ? item.parm2 - 1 : -1);
    comOperation->setCurrentIndex(int(item.mathop) < comOperation->count() ? int(item.mathop) : -1);
    edtConstant->setText(MathConstantToText(item.constvalue));
    memFormula->setPlainText(item.formulaStrings().join(QLatin1Char('\n')));
    // Both calls are needed. Qt ignores unchecking the checked button of an exclusive pair, so
    // going from Formula to Simple takes effect only when the second call checks rbSimple.
    rbFormula->setChecked(item.useFormulaStrings);
    rbSimple->setChecked(!item.useFormulaStrings);
    edtOutputName->setText(item.newParmName);
    comGateFormula->setEditText(item.region);
    // Sets are matched by ID, not by position. An ID without a set shows "None", and ReadItem then
    // stores -1 on OK.
    const int comp = m_compIds.IndexOfInt(item.UseComp);
    cmbComp->setCurrentIndex(comp >= 0 ? comp : 0);
    UpdateVisibility();
}

bool TParameterMathForm::Execute()
{
    if (!GateManager)
        throw Exception(QStringLiteral("useGates was not set before calling parameterMathform.execute."));
    // The formula box gets the gate manager just before the dialog opens, so callers may assign
    // GateManager at any point before Execute.
    comGateFormula->SetGateManager(GateManager);
    return exec() == QDialog::Accepted;
}

// Works out the state from the controls alone, so it can run at any time and any number of times:
// from the signals, and after a fill or load. The name field shows for row 0, "New", only.
void TParameterMathForm::UpdateVisibility()
{
    const bool newParameter = comOutputParam->currentIndex() == 0;
    lblOutputName->setVisible(newParameter);
    edtOutputName->setVisible(newParameter);
    // The test on count matters: in an empty box the current index is -1 and count - 1 is also -1,
    // which would pass for the constant.
    const bool constant =
        comSecondInputParam->count() > 0 && comSecondInputParam->currentIndex() == comSecondInputParam->count() - 1;
    lblConst->setVisible(constant);
    edtConstant->setVisible(constant);
    const bool simple = rbSimple->isChecked();
    // The mode enables or disables, while the selected entry shows or hides; edtConstant obeys
    // both. Disabled controls keep their contents, so switching between Simple and Formula loses
    // nothing.
    for (QWidget *w : {static_cast<QWidget *>(comFirstInputParam), static_cast<QWidget *>(comOperation),
                       static_cast<QWidget *>(comSecondInputParam), static_cast<QWidget *>(edtConstant)})
        w->setEnabled(simple);
    memFormula->setEnabled(!simple);
}

// Writes the controls of both modes into the item, whichever mode is chosen. It can throw at the
// constant with earlier fields already written; that does no harm to a second OK, which writes
// them again.
void TParameterMathForm::ReadItem()
{
    TMathItem &item = m_items.Items(0);
    if (comFirstInputParam->currentIndex() >= 0)
        item.parm1 = comFirstInputParam->currentIndex() + 1;
    const bool constant =
        comSecondInputParam->count() > 0 && comSecondInputParam->currentIndex() == comSecondInputParam->count() - 1;
    if (constant) {
        // Converted before parm2 is set, so text that is refused leaves the stored second
        // parameter as it was.
        item.constvalue = MathConstantFromText(edtConstant->text().trimmed());
        item.parm2 = 0;
    } else if (comSecondInputParam->currentIndex() >= 0) {
        // Row 1 is parameter 2, so a selected parameter is never 0, the value that marks the
        // constant.
        item.parm2 = comSecondInputParam->currentIndex() + 1;
    }
    if (comOutputParam->currentIndex() >= 0)
        item.outputparm = comOutputParam->currentIndex();
    item.region = comGateFormula->currentText();
    if (comOperation->currentIndex() >= 0)
        item.mathop = TMathTypes(comOperation->currentIndex());
    item.SetformulaStrings(memFormula->toPlainText().split(QLatin1Char('\n')));
    // Splitting an empty text gives one empty line, not an empty list. This call replaces it, so
    // an empty box means no formula lines.
    if (memFormula->toPlainText().isEmpty())
        item.SetformulaStrings({});
    if (cmbComp->currentIndex() >= 0)
        item.UseComp = m_compIds.GetInt(cmbComp->currentIndex());
    item.useFormulaStrings = rbFormula->isChecked();
    item.newParmName = edtOutputName->text();
}

// The base accept, which ends exec, runs only after ReadItem succeeds. When Execute returns true,
// Item() therefore holds what the controls showed.
void TParameterMathForm::accept()
{
    try {
        ReadItem();
    } catch (const Exception &e) {
        Notifier().Error(kItemCaption, e.Message());
        edtConstant->setFocus();
        return;
    }
    QDialog::accept();
}

// The reference points into the dialog, so callers copy or use the item while the form still
// exists.
const TMathItem &TParameterMathForm::Item()
{
    return m_items.Items(0);
}

// ---- the sequence dialog -------------------------------------------------------------------------

Tmathformulaform::Tmathformulaform(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("mathformulaform"));
    setWindowTitle(kSequenceCaption);
    formlistbox = new QListWidget(this);
    formlistbox->setObjectName(QStringLiteral("formlistbox"));
    const auto button = [this](const char *caption, const char *hint) {
        auto *b = new QPushButton(QString::fromLatin1(caption), this);
        b->setToolTip(QString::fromLatin1(hint));
        return b;
    };
    btnNew = button("New", "Add a new formula");
    btnDelete = button("Delete", "Delete the currently selected formula");
    btnEdit = button("Edit", "Edit the currently selected formula");
    btnPerform = button("Perform", "Perform the currently selected item");
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    // OK becomes usable with the first change, and no handler turns it off again.
    btnOk->setEnabled(false);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    chkPerformOnLoad = new QCheckBox(QStringLiteral("Perform calculation on loading new files"), this);

    auto *group = new QGroupBox(QStringLiteral("Formula Sequence"), this);
    auto *groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(formlistbox, 1);
    auto *side = new QVBoxLayout;
    for (QPushButton *b : {btnNew, btnDelete, btnEdit, btnPerform})
        side->addWidget(b);
    side->addStretch();
    groupLayout->addLayout(side);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(chkPerformOnLoad);
    bottom->addStretch();
    bottom->addWidget(btnOk);
    bottom->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(bottom);
    resize(560, 320);

    // These handlers open dialogs or run calculations that may throw, hence the wrapper; the
    // lambda also drops the checked argument of clicked.
    connect(btnNew, &QPushButton::clicked, this, [this] { Shown(kSequenceCaption, [this] { NewClicked(); }); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { Shown(kSequenceCaption, [this] { EditClicked(); }); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { Shown(kSequenceCaption, [this] { DeleteClicked(); }); });
    connect(btnPerform, &QPushButton::clicked, this, [this] { Shown(kSequenceCaption, [this] { PerformClicked(); }); });
    // The clicked signal comes from the user and not from setChecked, so SetPerformOnLoad does not
    // enable OK by itself.
    connect(chkPerformOnLoad, &QCheckBox::clicked, this, [this] {
        if (!m_filling)
            btnOk->setEnabled(true);
    });
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

Tmathformulaform::~Tmathformulaform() = default;

void Tmathformulaform::setOnLayout(QObject *layout)
{
    // Both interfaces are looked up before any member is assigned, so a refused layout leaves the
    // earlier one in place. From here on m_layout and m_files are either both null or both set.
    auto *base = QueryLayoutInterface<IBaseLayout>(layout);
    auto *files = QueryLayoutInterface<ILayoutWithFcsFiles>(layout);
    if (!base || !files)
        throw Exception(QStringLiteral("Invalid layout assigned to Tmathformulaform.setOnLayout"));
    m_layoutObject = layout;
    m_layout = base;
    m_files = files;
}

void Tmathformulaform::SetSequence(const TMathItemCollection &list)
{
    // Only the list in memory changes; the list box follows in EndFilling or Execute.
    m_list.Assign(list);
}

void Tmathformulaform::SetPerformOnLoad(bool value)
{
    chkPerformOnLoad->setChecked(value);
}

bool Tmathformulaform::PerformOnLoad() const
{
    return chkPerformOnLoad->isChecked();
}

void Tmathformulaform::EndFilling()
{
    m_filling = false;
    FillList();
}

bool Tmathformulaform::Execute()
{
    FillList();
    return exec() == QDialog::Accepted;
}

// Rebuilds the box so that row i shows item i, a match that Edit, Delete and Perform rely on. The
// row is remembered because clear() loses it. After deleting row 0 of three, row 0 is selected
// again and shows the next item; after deleting row 2, only two rows exist and the old row is not
// restored.
void Tmathformulaform::FillList()
{
    const int row = formlistbox->currentRow();
    formlistbox->clear();
    for (int i = 0; i < m_list.Count(); ++i)
        formlistbox->addItem(m_list.Items(i).Description());
    if (row >= 0 && row < formlistbox->count())
        formlistbox->setCurrentRow(row);
}

// The three pointers come before SetFcs, which reads two of them. m_layout is not checked here:
// callers arrive only with a file obtained through m_files, and setOnLayout sets the two together.
void Tmathformulaform::SetUpItemForm(TParameterMathForm &form, const Tfcs &file) const
{
    form.GateManager = m_layout->GetGateManager();
    form.UserOptions = m_layout->GetUserOptions();
    form.LabelSets = m_layout->GetParamLabelSets();
    form.SetFcs(file);
    // Mode 0 makes the button read "OK", since here the item is only stored, not calculated.
    form.SetButtonMode(0);
    form.SetCompensationManager(m_compensation);
}

void Tmathformulaform::NewClicked()
{
    // The item dialog takes its parameter entries from a file, so one must be open. A dialog
    // without a layout is treated like one without a file.
    Tfcs *file = m_files ? m_files->GetCurrentFcs(false, true, true) : nullptr;
    if (!file) {
        Notifier().Error(kSequenceCaption, QStringLiteral("Must have an FCS file open before formula can be added"));
        return;
    }
    TParameterMathForm form(this);
    SetUpItemForm(form, *file);
    if (!form.Execute())
        return;
    btnOk->setEnabled(true);
    // The item is copied into the list while the form is still alive; cancelling returns earlier
    // and leaves the list as it was.
    m_list.Add().Assign(form.Item());
    FillList();
    // FillList brings back the previous row, so the new last item has to be selected explicitly.
    formlistbox->setCurrentRow(formlistbox->count() - 1);
}

void Tmathformulaform::EditClicked()
{
    const int row = formlistbox->currentRow();
    if (row < 0 || row >= m_list.Count())
        return;
    Tfcs *file = m_files ? m_files->GetCurrentFcs(false, true, true) : nullptr;
    if (!file) {
        Notifier().Error(kSequenceCaption, QStringLiteral("Must have an FCS file open before formula can be edited"));
        return;
    }
    TParameterMathForm form(this);
    SetUpItemForm(form, *file);
    // Follows SetUpItemForm, because the item's parameters and compensation are selected among
    // entries created there. The file is the current one and may have fewer parameters than the
    // item refers to; such boxes stay without an entry.
    form.LoadItem(m_list.Items(row));
    if (!form.Execute())
        return;
    btnOk->setEnabled(true);
    // The row read at the start is still right, as the item dialog is modal and the list cannot
    // change beneath it.
    m_list.Items(row).Assign(form.Item());
    FillList();
}

// Removes the item from the working list without asking; cancelling the sequence dialog discards
// the deletion.
void Tmathformulaform::DeleteClicked()
{
    const int row = formlistbox->currentRow();
    if (row < 0 || row >= m_list.Count())
        return;
    btnOk->setEnabled(true);
    m_list.Delete(row);
    FillList();
}

// Runs the selected item from the working list, so edits not yet confirmed with OK are used. It
// acts on the layout's file immediately, and Cancel does nothing to reverse it.
void Tmathformulaform::PerformClicked()
{
    const int row = formlistbox->currentRow();
    if (row < 0 || row >= m_list.Count())
        return;
    btnOk->setEnabled(true);
    Tfcs *file = m_files ? m_files->GetCurrentFcs(false, false, true) : nullptr;
    TMathManager *math = m_layout ? m_layout->GetMathManager() : nullptr;
    if (!file || !math)
        return;
    tgatemanager *gates = m_layout->GetGateManager();
    // Stays null without a gate manager, and PerformItem then receives a null gate. The object is
    // built over the manager and must live until the call returns.
    std::unique_ptr<TGateManagerEventGate> gate;
    if (gates)
        gate = std::make_unique<TGateManagerEventGate>(*gates);
    // The undo step is pushed only when the item ran.
    math->PerformItem(*file, m_list.Items(row), gate.get());
}

// ---- over a layout's manager ---------------------------------------------------------------------

void EditSequence(TMathManager &manager, QObject *layout, QWidget *parent)
{
    Tmathformulaform form(parent);
    form.setOnLayout(layout);
    // The bracket keeps the initial values from counting as user changes; EndFilling then shows
    // the list. setOnLayout comes first and throws for an unsuitable layout before anything is
    // filled.
    form.BeginFilling();
    form.SetPerformOnLoad(manager.performOnLoad);
    form.SetSequence(manager.mathList());
    form.SetCompensationManager(manager.CompensationManager);
    form.EndFilling();
    // Sequence and check box go back together in a single call, and only on OK.
    if (form.Execute())
        manager.ChangeSequence(form.Sequence(), form.PerformOnLoad());
}

// Starts from a blank item, as LoadItem is not called. A layout without IBaseLayout leaves
// UserOptions null, and SetFcs then raises its exception; a null gates makes Execute raise.
void PerformSingleCalculation(TMathManager &manager, Tfcs &file, tgatemanager *gates, QObject *layout,
                              QWidget *parent)
{
    auto *base = QueryLayoutInterface<IBaseLayout>(layout);
    TParameterMathForm form(parent);
    form.GateManager = gates;
    form.UserOptions = base ? base->GetUserOptions() : nullptr;
    form.LabelSets = base ? base->GetParamLabelSets() : nullptr;
    form.SetFcs(file);
    form.SetButtonMode(1);
    form.SetCompensationManager(manager.CompensationManager);
    if (!form.Execute())
        return;
    std::unique_ptr<TGateManagerEventGate> gate;
    if (gates)
        gate = std::make_unique<TGateManagerEventGate>(*gates);
    // The form is still in scope, so the reference from Item() is valid throughout the
    // calculation.
    manager.PerformItem(file, form.Item(), gate.get());
}
