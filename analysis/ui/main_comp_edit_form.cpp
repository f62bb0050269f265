/*
 * Lets the user manage a list of compensations in the dialog's own manager, m_manager, which
 * SetCompensationManager fills from the caller's. Add, Edit, Delete, Clear and Load alter
 * m_manager, then call Refill to rebuild the list and Changed to enable OK, Preview and Restore.
 * Add and Edit go through Define, which opens the definition form on a separate set and reports
 * whether it was accepted. The list widget announces selection changes through OnChange, which
 * brings the Default box and the actions in line. Save and Assign write files and leave the list
 * as it is, and the actions run inside Guarded, which turns an Exception into a message.
 */
#include "analysis/ui/main_comp_edit_form.h"

#include "analysis/ui/compensation_form.h"
#include "fcsdata/fcs_file.h"
#include "fcsdata/fcs_manager.h"
#include "foundation/layout_interfaces.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"
#include "platform/ui/file_chooser.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Cytoquill");
const QString kCompFilter = QStringLiteral("Compensation (*.fsc)|*.fsc|All files (*.*)|*.*");

// Collects what the model would tell the user during one file of a run, so that every
// problem of the run reaches the user in one message at its end.
class TCollectingNotifier final : public INotifier
{
public:
    explicit TCollectingNotifier(INotifier &forward) : m_forward(forward), m_scope(this) {}
    // Information, questions and event processing pass straight through, as a question needs its
    // answer at once; warnings and errors are held back in texts, without their captions.
    void Information(const QString &c, const QString &t) override { m_forward.Information(c, t); }
    void Warning(const QString &, const QString &t) override { texts << t; }
    void Error(const QString &, const QString &t) override { texts << t; }
    Answer Ask(const QString &c, const QString &t, TQuerySaveButtons b) override { return m_forward.Ask(c, t, b); }
    void ProcessPendingEvents() override { m_forward.ProcessPendingEvents(); }

    QStringList texts;

private:
    INotifier &m_forward;
    // As the last member it is constructed after texts and m_forward and destroyed before them, so
    // both exist for as long as the scope does.
    ScopedNotifier m_scope;
};

} // namespace

// --- list of sets ------------------------------------------------------------------------------

TfrmCompList::TfrmCompList(QWidget *parent) : QWidget(parent)
{
    auto *group = new QGroupBox(QStringLiteral("Select Compensation"), this);
    lstComps = new QListWidget(group);
    lstComps->setSelectionMode(QAbstractItemView::SingleSelection);
    // Mouse events of a list view arrive at its viewport, so a filter on the list itself would not
    // see them.
    lstComps->viewport()->installEventFilter(this);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(lstComps);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(group);
    // itemClicked also reports a click on the row that is already current, which currentRowChanged
    // does not. A click on another row fires both, so OnChange has to tolerate running twice in a
    // row.
    connect(lstComps, &QListWidget::itemClicked, this, [this] {
        if (OnChange)
            OnChange();
    });
    connect(lstComps, &QListWidget::currentRowChanged, this, [this] {
        if (OnChange)
            OnChange();
    });
}

int32_t TfrmCompList::SelectedID() const
{
    const QListWidgetItem *item = lstComps->currentItem();
    // -1 stands for no selection; callers test for id >= 0.
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

int TfrmCompList::SelectedIndex() const
{
    return lstComps->currentRow();
}

void TfrmCompList::SetSelectedIndex(int index)
{
    lstComps->setCurrentRow(index);
}

void TfrmCompList::Fill(const tCompensationManager &manager)
{
    // The selection is kept by position, not by ID. With three sets, deleting row 1 leaves row 1
    // selected, now holding the former third set; deleting row 2 finds only two rows left and
    // falls back to row 0.
    const int previous = lstComps->currentRow();
    {
        // Holds back the signals that clearing and refilling would send, when OnChange would meet
        // a half-built list.
        const QSignalBlocker block(lstComps);
        lstComps->clear();
        for (int i = 0; i < manager.Count(); ++i) {
            auto *item = new QListWidgetItem(manager.GetComp(i)->Desc(), lstComps);
            // The ID travels with the entry, so SelectedID needs no lookup by row.
            item->setData(Qt::UserRole, manager.GetComp(i)->ID());
        }
        if (previous >= 0 && previous < lstComps->count())
            lstComps->setCurrentRow(previous);
        else if (lstComps->count() > 0)
            lstComps->setCurrentRow(0);
    }
    // Called once for the finished list, and also when it is empty, so that the controls depending
    // on a selection are switched off.
    if (OnChange)
        OnChange();
}

bool TfrmCompList::eventFilter(QObject *watched, QEvent *event)
{
    // The pop-up menu acts on the entry under the pointer.
    if (watched == lstComps->viewport() && event->type() == QEvent::MouseButtonPress) {
        // The cast is valid because the event type was checked above.
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            // A press on empty space finds no item and leaves the selection alone. The press is
            // handled before the menu opens, and it still goes on to the list, since the base
            // class does not consume it.
            if (QListWidgetItem *item = lstComps->itemAt(mouse->position().toPoint()))
                lstComps->setCurrentItem(item);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- list dialog -------------------------------------------------------------------------------

TMainCompEditForm::TMainCompEditForm(QWidget *parent)
    : QDialog(parent), m_manager(std::make_unique<tCompensationManager>())
{
    setWindowTitle(QStringLiteral("Compensations"));
    frmList = new TfrmCompList(this);
    frmList->setMinimumSize(240, 260);
    chkDefault = new QCheckBox(QStringLiteral("Default"), this);

    auto makeAction = [this](const QString &text, const QString &hint, void (TMainCompEditForm::*slot)()) {
        auto *action = new QAction(text, this);
        action->setToolTip(hint);
        action->setStatusTip(hint);
        // Guarded wraps the call because an exception must not escape from a slot into Qt's event
        // loop.
        connect(action, &QAction::triggered, this, [this, slot] { Guarded([this, slot] { (this->*slot)(); }); });
        return action;
    };
    actAdd = makeAction(QStringLiteral("Add"), QStringLiteral("Add a new Compensation"), &TMainCompEditForm::Add);
    actEdit = makeAction(QStringLiteral("Edit"), QStringLiteral("Edit the current Compensation"), &TMainCompEditForm::Edit);
    actDelete = makeAction(QStringLiteral("Delete"), QStringLiteral("Delete the selected Compensation"),
                           &TMainCompEditForm::Delete);
    actClear = makeAction(QStringLiteral("Clear"), QStringLiteral("Delete All Compensations"), &TMainCompEditForm::Clear);
    actSave = makeAction(QStringLiteral("Save"), QStringLiteral("Save the current compensation"), &TMainCompEditForm::Save);
    actLoad = makeAction(QStringLiteral("Load"), QStringLiteral("Load a saved Compensation"), &TMainCompEditForm::Load);
    actAssign = makeAction(QStringLiteral("Assign"), QStringLiteral("Assign this compensation to FCS file(s)"),
                           &TMainCompEditForm::Assign);
    actPreview = makeAction(QStringLiteral("Preview"), QStringLiteral("Preview Changes"), &TMainCompEditForm::Preview);
    actRestore = makeAction(QStringLiteral("Restore"), QStringLiteral("Restore the compensation to previous values"),
                            &TMainCompEditForm::Restore);

    auto *side = new QVBoxLayout;
    for (QAction *action : {actAdd, actEdit, actDelete, actClear, actSave, actLoad, actAssign}) {
        auto *button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        side->addWidget(button);
    }
    side->addStretch(1);
    auto *middle = new QHBoxLayout;
    auto *listColumn = new QVBoxLayout;
    listColumn->addWidget(frmList, 1);
    listColumn->addWidget(chkDefault);
    middle->addLayout(listColumn, 1);
    middle->addLayout(side);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    // Stays disabled until Changed reports a first alteration.
    btnOK->setEnabled(false);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setAutoDefault(false);
    auto *bottom = new QHBoxLayout;
    for (QAction *action : {actPreview, actRestore}) {
        auto *button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setMinimumWidth(75);
        bottom->addWidget(button);
    }
    bottom->addStretch(1);
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);

    frmList->lstComps->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(frmList->lstComps, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        menu.addActions({actAdd, actEdit, actDelete, actClear, actSave, actLoad, actAssign});
        // For a scroll area the signal gives the position in viewport coordinates, so the viewport
        // has to map it to the screen.
        menu.exec(frmList->lstComps->viewport()->mapToGlobal(at));
    });
    // Must be set before the Refill at the end of the constructor, and after the check box and
    // actions exist, because Fill calls it straight away.
    frmList->OnChange = [this] {
        UpdateDefault();
        UpdateActions();
    };
    // A double click does not pass through an action, so it needs its own Guarded.
    connect(frmList->lstComps, &QListWidget::itemDoubleClicked, this, [this] { Guarded([this] { Edit(); }); });
    connect(chkDefault, &QCheckBox::toggled, this, [this](bool on) {
        // UpdateDefault sets the box from code, which also emits toggled. Without this test,
        // selecting a set that is not the default would untick the box and thereby erase the
        // default.
        if (m_updatingDefault)
            return;
        const int32_t id = frmList->SelectedID();
        // There is no set to make the default, so the tick is taken back.
        if (on && id < 0) {
            UpdateDefault();
            return;
        }
        // A single ID holds the default, so ticking set 7 while 3 was the default moves it to 7;
        // unticking leaves -1, meaning none.
        m_manager->DefaultCompID = on ? id : -1;
        Changed();
    });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    actPreview->setEnabled(false);
    actRestore->setEnabled(false);
    Refill();
}

TMainCompEditForm::~TMainCompEditForm() = default;

void TMainCompEditForm::SetOnLayout(QObject *layout)
{
    auto *files = QueryLayoutInterface<ILayoutWithFcsFiles>(layout);
    if (!files)
        throw Exception(QStringLiteral("onLayout does not support IlayoutWithFcsFiles in TMainCompEditForm.setOnLayout"));
    // Both members are assigned only once the interface was found, so a refused layout leaves the
    // former one in place. Neither is owned here.
    m_layout = layout;
    m_files = files;
}

void TMainCompEditForm::SetCompensationManager(const tCompensationManager &manager)
{
    // Goes into the dialog's own manager, so later edits do not touch the caller's. Changed is not
    // called: a freshly set list counts as unaltered.
    m_manager->Assign(manager);
    Refill();
}

bool TMainCompEditForm::Execute()
{
    return exec() == QDialog::Accepted;
}

void TMainCompEditForm::Guarded(const std::function<void()> &action)
{
    // Only Exception is caught; other exception types pass through.
    try {
        action();
    } catch (const Exception &e) {
        Notifier().Error(kCaption, e.Message());
    }
}

void TMainCompEditForm::Refill()
{
    frmList->Fill(*m_manager);
    UpdateDefault();
    UpdateActions();
}

void TMainCompEditForm::UpdateDefault()
{
    // Keeps the toggled handler from taking the setChecked below for a user's choice.
    m_updatingDefault = true;
    const int32_t id = frmList->SelectedID();
    // The test for id >= 0 is needed because "no selection" and "no default" are both -1 and would
    // otherwise match and tick the box.
    chkDefault->setChecked(id >= 0 && id == m_manager->DefaultCompID);
    chkDefault->setEnabled(id >= 0);
    m_updatingDefault = false;
}

void TMainCompEditForm::UpdateActions()
{
    const bool selected = Selected() != nullptr;
    actEdit->setEnabled(selected);
    actDelete->setEnabled(selected);
    actSave->setEnabled(selected);
    actAssign->setEnabled(selected);
    // Clear depends on the list having entries, not on a selection.
    actClear->setEnabled(m_manager->Count() > 0);
}

void TMainCompEditForm::Changed()
{
    btnOK->setEnabled(true);
    actPreview->setEnabled(true);
    actRestore->setEnabled(true);
}

tCompensation *TMainCompEditForm::Selected() const
{
    const int32_t id = frmList->SelectedID();
    // The set belongs to m_manager; do not keep the pointer across a change of the list.
    return id >= 0 ? m_manager->CompByID(id) : nullptr;
}

void TMainCompEditForm::PreviewManager(const tCompensationManager &manager)
{
    if (OnPreview)
        OnPreview(manager);
}

// Serves both the opening of the definition form and its Restore, so the two start from the same
// state. The layout is optional here.
void TMainCompEditForm::SetUpDefinition(TCompensationForm &form, const tCompensation &set)
{
    form.SetLabelSets(m_labelSets);
    if (m_layout)
        form.SetOnLayout(m_layout);
    form.SetUserOptions(m_userOptions);
    form.SetCompensation(set);
    form.SetGateManager(m_gates);
    QStringList names;
    m_manager->GetDescList(names);
    form.SetCompNames(names);
}

// On acceptance set receives the edited compensation and the result is true; otherwise set is left
// as it came in. m_manager is not altered in either case: storing the result is up to Add and
// Edit.
bool TMainCompEditForm::Define(tCompensation &set, bool adding)
{
    m_unedited = std::make_unique<tCompensation>();
    // The snapshot is what Restore inside the form returns to.
    m_unedited->Assign(set);
    m_definitionPreviewed = false;
    TCompensationForm form(this);
    SetUpDefinition(form, set);
    // The callbacks capture the local form by reference, which holds because they are used while
    // Execute runs on it. The layout is reset only if a preview had changed what it shows.
    form.OnRestore = [this, &form] {
        SetUpDefinition(form, *m_unedited);
        if (m_definitionPreviewed)
            PreviewManager(*m_manager);
    };
    // The layout sees the list's sets with the working set in place of the one under edit.
    form.OnPreview = [this, adding](const tCompensation &working) {
        // A temporary manager keeps the preview out of m_manager. With sets A and B in the list,
        // editing B shows A and the edited B, while adding C shows A, B and C.
        tCompensationManager shown;
        shown.Assign(*m_manager);
        if (adding)
            shown.AddComp(working);
        else
            shown.AddOrReplaceComp(working, true);
        PreviewManager(shown);
        m_definitionPreviewed = true;
    };
    // Points at a local object, so it is valid only during Execute and is cleared right after,
    // before the form goes out of scope.
    m_definition = &form;
    const bool ok = form.Execute();
    m_definition = nullptr;
    if (ok) {
        set.Assign(form.Compensation());
        return true;
    }
    // After a cancelled edit the layout may still show the working set; sending the list's own
    // sets replaces it.
    if (m_definitionPreviewed)
        PreviewManager(*m_manager);
    return false;
}

void TMainCompEditForm::Add()
{
    tCompensation set;
    if (!Define(set, true))
        return;
    const int32_t id = m_manager->AddComp(set);
    Refill();
    // Refill keeps the old row, so the new set has to be selected explicitly, by the ID that
    // AddComp returned.
    frmList->SetSelectedIndex(m_manager->IndexOfID(id));
    Changed();
}

void TMainCompEditForm::Edit()
{
    tCompensation *selected = Selected();
    if (!selected)
        return;
    // The form works on a copy, so cancelling leaves the entry in m_manager as it was.
    tCompensation set;
    set.Assign(*selected);
    if (!Define(set, false))
        return;
    m_manager->AddOrReplaceComp(set, true);
    Refill();
    Changed();
}

void TMainCompEditForm::Delete()
{
    const int32_t id = frmList->SelectedID();
    // Delete takes the ID alone and needs no pointer to the set.
    if (id < 0)
        return;
    m_manager->DeleteByID(id);
    Refill();
    Changed();
}

void TMainCompEditForm::Clear()
{
    m_manager->Clear();
    Refill();
    Changed();
}

void TMainCompEditForm::Save()
{
    tCompensation *selected = Selected();
    if (!selected)
        return;
    TFileChooserRequest request;
    request.Title = QStringLiteral("Save Compensation");
    request.Filter = kCompFilter;
    request.DefaultExt = QStringLiteral("fsc");
    request.Mode = TFileChooserRequest::TMode::Save;
    request.OverwritePrompt = true;
    const TFileChooserResult chosen = FileChooser().Choose(request, this);
    if (!chosen.Accepted || chosen.FileNames.isEmpty())
        return;
    // The list does not change, so neither Refill nor Changed follows; an Exception from writing
    // reaches the user through Guarded.
    selected->SaveToFile(chosen.FileNames.first());
}

void TMainCompEditForm::Load()
{
    TFileChooserRequest request;
    request.Title = QStringLiteral("Load a compensation");
    request.Filter = kCompFilter;
    request.DefaultExt = QStringLiteral("fsc");
    request.Mode = TFileChooserRequest::TMode::Open;
    const TFileChooserResult chosen = FileChooser().Choose(request, this);
    if (!chosen.Accepted || chosen.FileNames.isEmpty())
        return;
    const QString name = chosen.FileNames.first();
    // If this check or the loading below fails, the method ends before m_manager is touched.
    if (!tCompensation::IsCompensationFile(name, true))
        return;
    tCompensation set;
    if (!set.LoadFromFile(name))
        return;
    const int32_t id = m_manager->AddComp(set);
    Refill();
    frmList->SetSelectedIndex(m_manager->IndexOfID(id));
    Changed();
}

// Writes the selected set into the keywords of each chosen file: open, store, save, release. A
// failure is noted for its file and the run goes on with the next.
void TMainCompEditForm::Assign()
{
    tCompensation *selected = Selected();
    if (!selected)
        return;
    // Null until SetOnLayout has succeeded; Guarded shows the message.
    if (!m_files)
        throw Exception(QStringLiteral("onLayout does not support IlayoutWithFcsFiles in TMainCompEditForm.setOnLayout"));
    TFileChooserRequest request;
    request.Title = QStringLiteral("Assign Compensation To Fcs file(s)");
    request.Filter = QStringLiteral("All Files (*.*)|*.*|FCS files (*.fcs)|*.fcs");
    request.Mode = TFileChooserRequest::TMode::OpenMultiple;
    const TFileChooserResult chosen = FileChooser().Choose(request, this);
    if (!chosen.Accepted || chosen.FileNames.isEmpty())
        return;

    std::unique_ptr<QProgressDialog> progress;
    // A single file runs without a progress window.
    if (chosen.FileNames.size() > 1) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("Assigning the compensation..."),
                                                     QStringLiteral("Cancel"), 0, int(chosen.FileNames.size()), this);
        progress->setWindowTitle(windowTitle());
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(0);
        // With both switched off the window stays up at its maximum until progress.reset() below.
        progress->setAutoClose(false);
        progress->setAutoReset(false);
        progress->setValue(0);
    }
    QStringList problems;
    int done = 0;
    for (const QString &name : chosen.FileNames) {
        if (progress) {
            // Lets a click on Cancel arrive. Cancelling takes effect between files, so files
            // already written stay written.
            QApplication::processEvents();
            if (progress->wasCanceled())
                break;
            progress->setLabelText(QFileInfo(name).fileName());
        }
        // Built anew in each round, so its texts belong to this file, and gone before the final
        // message, which has to reach the user directly.
        TCollectingNotifier collected(Notifier());
        QString problem;
        // Declared outside the try block so that the release below still has the file after an
        // exception.
        Tfcs *fcs = nullptr;
        try {
            fcs = m_files->OpenFcs(name, 0);
            // The order matters: IsSaveTarget needs an opened file, and nothing is stored before
            // it has agreed. Without a file manager that check is skipped.
            if (!fcs) {
                problem = QStringLiteral("it could not be opened");
            } else if (TfcsManager *manager = m_files->GetFcsList(); manager && !manager->IsSaveTarget(fcs)) {
                problem = QStringLiteral("its data are kept in the layout, not in the file");
            } else {
                selected->StoreInFcsKeywords(fcs);
                if (!fcs->SaveToFile(name, true))
                    problem = QStringLiteral("it could not be written");
            }
        } catch (const Exception &e) {
            problem = e.Message();
        }
        // Reached after success, refusal and exception alike, so an opened file is released in
        // each case. One known to the manager is unloaded by ID; otherwise, or without a manager,
        // it is closed directly.
        if (fcs) {
            TfcsManager *manager = m_files->GetFcsList();
            const int32_t id = manager ? manager->IdOfFcs(fcs) : -1;
            if (id >= 0)
                m_files->UnloadFcs(id);
            else
                m_files->CloseFcs(fcs, false);
        }
        if (!problem.isEmpty() || !collected.texts.isEmpty()) {
            // Collected texts are preferred as the more detailed reason, and problem is used only
            // if there are none. Texts "a" and "b" for file x give "x: a; b".
            QStringList why = collected.texts;
            if (why.isEmpty())
                why << problem;
            problems << name + QStringLiteral(": ") + why.join(QStringLiteral("; "));
        }
        // Failed files count too, so three files move the bar through 1, 2 and 3.
        ++done;
        if (progress)
            progress->setValue(done);
    }
    // The progress window goes first, so that it is not still open behind the message. Problems
    // are also reported after a cancelled run.
    progress.reset();
    if (!problems.isEmpty())
        Notifier().Error(kCaption, QStringLiteral("The compensation was not written into these files:\n") +
                                       problems.join(QLatin1Char('\n')));
}

void TMainCompEditForm::Preview()
{
    PreviewManager(*m_manager);
    // Nothing new to show until Changed enables it again.
    actPreview->setEnabled(false);
}

void TMainCompEditForm::Restore()
{
    // m_manager is not reset here; bringing back the former sets is left to the handler, which can
    // use SetCompensationManager, as its Refill does not touch the three controls disabled below.
    if (OnRestore)
        OnRestore();
    actRestore->setEnabled(false);
    btnOK->setEnabled(false);
    actPreview->setEnabled(false);
}
