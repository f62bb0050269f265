/*
 * Links a rich-text box to an ordered list of data files and prints their keyword values where the
 * text holds FcsKeyword tokens. The box keeps ids in m_ids and resolves them through the layout's
 * file manager at each use, so an id may stop resolving while its position remains. Drops, the
 * format dialog and file changes alter that list and then refresh the text. The undo items
 * remember earlier ids and put off closing replaced files until Cleanup, because undoing relies on
 * those files still being loaded.
 */
#include "pageobjects/fcs_rich_edit_core_form.h"

#include "document/container.h"
#include "document/container_options.h"
#include "fcsdata/fcs_file.h"
#include "fcsdata/fcs_manager.h"
#include "foundation/layout_interfaces.h"
#include "foundation/options/option_enums.h"
#include "pageobjects/drop_prompt.h"
#include "pageobjects/plot_files.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"

#include <QBuffer>
#include <QDataStream>
#include <QFileInfo>

namespace
{
TFcsRichFormatDialogFactory &FormatDialogFactory()
{
    // Built on first use, so a factory can be installed during static initialisation without
    // depending on the order of source files.
    static TFcsRichFormatDialogFactory factory;
    return factory;
}

TFcsRichEditCoreForm::TKeywordTokenDialog &KeywordDialog()
{
    static TFcsRichEditCoreForm::TKeywordTokenDialog dialog;
    return dialog;
}

constexpr int32_t kStreamVersion = 2;
} // namespace

TFcsRichEditCoreForm::TFcsRichEditCoreForm() : TRichEditCoreForm(ct_FcsRichEditCoreForm)
{
    AllowPageTag = true;
}

TFcsRichEditCoreForm::~TFcsRichEditCoreForm() = default;

// Null while the box has no layout, which callers have to test for.
TfcsManager *TFcsRichEditCoreForm::Files() const
{
    IBaseLayout *layout = GetNewChild();
    return layout ? layout->GetFcsManager() : nullptr;
}

ILayoutWithFcsFiles *TFcsRichEditCoreForm::LayoutFiles() const
{
    return QueryLayoutInterface<ILayoutWithFcsFiles>(GetNewChild());
}

// Swaps the list and refreshes the text, but opens and closes no file; the caller has to see to
// the files that join or leave.
void TFcsRichEditCoreForm::SetFileIds(const tInternalIDList &ids)
{
    m_ids.AssignList(ids);
    UpdateContents();
}

// Appends the id without refreshing the text, so a caller adding several files calls
// UpdateContents once at the end. A file that does not open leaves the list untouched.
bool TFcsRichEditCoreForm::AddFile(const QString &fileName)
{
    ILayoutWithFcsFiles *files = LayoutFiles();
    TfcsManager *manager = Files();
    if (!files || !manager)
        return false;
    Tfcs *fcs = OpenPlotFile(files, fileName);
    if (!fcs)
        return false;
    m_ids.AddID(manager->IdOfFcs(fcs));
    return true;
}

// Leaves out ids that no longer resolve, so an index into the result need not be a position in
// m_ids.
QStringList TFcsRichEditCoreForm::LinkedFileNames() const
{
    QStringList names;
    for (int i = 0; i < m_ids.Count(); ++i)
        if (const Tfcs *fcs = getFcs(i))
            names << fcs->FileName;
    return names;
}

// ---- IFcsChangeable -------------------------------------------------------------------------

Tfcs *TFcsRichEditCoreForm::getFcs(int position) const
{
    // Positions count from 0 here, but from 1 in tokens and in the format dialog. Null stands for
    // no manager, a position out of range or an id the manager no longer knows.
    TfcsManager *manager = Files();
    if (!manager || position < 0 || position >= m_ids.Count())
        return nullptr;
    return manager->FcsOfId(m_ids.GetID(position));
}

// The linked files step together or not at all: one unresolved id, one name missing from the list
// or one step past an end refuses the whole box. With 10 names and a step of 2, a file at index 7
// can go on to 9, but one at index 8 cannot, as 8 + 2 reaches the size.
bool TFcsRichEditCoreForm::CanStep(const QStringList &fileList, int step, bool next) const
{
    if (m_ids.Count() == 0)
        return false;
    for (int i = 0; i < m_ids.Count(); ++i) {
        const Tfcs *fcs = getFcs(i);
        if (!fcs)
            return false;
        // The match is exact and case-sensitive, and a name listed twice counts at its first
        // place.
        const qsizetype at = fileList.indexOf(fcs->FileName);
        if (at < 0)
            return false;
        if (next ? at + step >= fileList.size() : at - step < 0)
            return false;
    }
    return true;
}

bool TFcsRichEditCoreForm::HasNextFiles(const QStringList &fileList, int step, bool) const
{
    return CanStep(fileList, step, true);
}

bool TFcsRichEditCoreForm::HasPrevFiles(const QStringList &fileList, int step, bool) const
{
    return CanStep(fileList, step, false);
}

// Opens the new file before touching the old one, so a name that does not open leaves the link as
// it was. The old file is then offered for saving, and the id at the position is replaced last.
bool TFcsRichEditCoreForm::changemyfcs(const QString &fileName, int position, TundoCollection *undo)
{
    if (position < 0 || position >= m_ids.Count()) {
        Notifier().Error(QStringLiteral("Error"), QStringLiteral("Invalid change Item in TFcsRichEditCoreForm.changemyfcs"));
        return false;
    }
    ILayoutWithFcsFiles *files = LayoutFiles();
    TfcsManager *manager = Files();
    if (!files || !manager)
        throw Exception(QStringLiteral("onLayout does not support ILayoutWithFcsFiles in TFcsRichEditCoreForm.changemyfcs"));
    Tfcs *fresh = OpenPlotFile(files, fileName);
    if (!fresh)
        return false;
    const int32_t newID = manager->IdOfFcs(fresh);
    const int32_t oldID = m_ids.GetID(position);
    const bool oldKnown = manager->FcsOfId(oldID) != nullptr;
    // An old id that no longer resolves has nothing to save or close, so the question is skipped.
    if (oldKnown) {
        bool yesToAll = false, notSaved = false;
        // On a refusal the file just opened is closed again and the position keeps its old id.
        if (!files->QuerySaveFcsById(oldID, false, TQuerySaveButtons::YesNoCancel, yesToAll, notSaved)) {
            files->CloseFcsById(newID, false);
            return false;
        }
    }
    // With an undo collection the old file stays loaded and closing it is left to the item's
    // Cleanup. Without one nothing could bring it back, so it is closed here.
    if (undo)
        undo->Items.AddItem(std::make_unique<tUndoFcsRichEditFcsChange>(*this, position, oldID));
    else if (oldKnown)
        files->CloseFcsById(oldID, false);
    m_ids.PutID(position, newID);
    UpdateContents();
    return true;
}

bool TFcsRichEditCoreForm::ChangeFcsByID(int32_t fcsID, int position, TundoCollection *undo)
{
    // Goes by file name, so the file is opened afresh and the position takes the id the manager
    // reports for it then.
    return changemyfcs(FileNameOfId(GetNewChild(), fcsID), position, undo);
}

// ---- the keyword token ----------------------------------------------------------------------

void TFcsRichEditCoreForm::EvaluateToken(const QString &token, TDrawParam drawParam, QString &result, QColor &colour)
{
    // The base class goes first; a result that differs from the token means it has already been
    // evaluated there. The prefix tested next is 11 characters long, the length cut off below.
    TRichEditCoreForm::EvaluateToken(token, drawParam, result, colour);
    if (result != token || token.left(11).compare(QLatin1String("FcsKeyword:"), Qt::CaseInsensitive) != 0)
        return;
    const QString rest = token.mid(11);
    // Splits at the first colon, so the keyword itself may contain more. For "FcsKeyword:2:$TOT",
    // rest is "2:$TOT", n becomes 2 and $TOT is read from the file at position 1.
    const qsizetype colon = rest.indexOf(u':');
    if (colon < 0)
        return;
    bool isNumber = false;
    const int n = rest.left(colon).trimmed().toInt(&isNumber);
    // Text that is no number, or a number beyond the list, leaves the token standing as written,
    // whereas zero or a negative number raises an exception.
    if (!isNumber || n > m_ids.Count())
        return;
    if (n < 1)
        throw Exception(QStringLiteral("Invalid file number in keyword token"));
    const Tfcs *fcs = getFcs(n - 1);
    if (!fcs)
        return; // a position whose file is gone shows the token as written
    result = fcs->GetKeywordValue(rest.mid(colon + 1));
}

QList<TRichEditCoreForm::TTokenMenuItem> TFcsRichEditCoreForm::BuildTokenMenu()
{
    QList<TTokenMenuItem> items = TRichEditCoreForm::BuildTokenMenu();
    // The action captures the box, so the menu items must not outlive it. It yields the token
    // text, or an empty string when there is nothing to insert.
    items << TTokenMenuItem{QStringLiteral("Insert FCS Keyword"), QStringLiteral("Insert Fcs Keyword"),
                            [this] { return InsertKeywordToken(); }};
    return items;
}

void TFcsRichEditCoreForm::SetKeywordTokenDialog(TKeywordTokenDialog dialog)
{
    KeywordDialog() = std::move(dialog);
}

QString TFcsRichEditCoreForm::InsertKeywordToken()
{
    // The token names the file's position among the linked ids, which an id the file
    // manager no longer knows keeps.
    QList<const Tfcs *> files;
    // Runs parallel to files: the dialog answers with an index into files, and this list turns it
    // back into a place in m_ids. If positions 0 and 2 resolve, choosing the second entry gives
    // index 1, position 2 and token number 3.
    QList<int> positions;
    for (int i = 0; i < m_ids.Count(); ++i)
        if (const Tfcs *fcs = getFcs(i)) {
            files << fcs;
            positions << i;
        }
    if (files.isEmpty()) {
        Notifier().Error(QStringLiteral("Error"), QStringLiteral("No Fcs Files have been loaded into this Text Box"));
        return {};
    }
    int index = 0;
    QString keyword;
    IBaseLayout *layout = GetNewChild();
    // A dialog that was not installed is treated like one that was cancelled.
    if (!KeywordDialog() || !KeywordDialog()(files, layout ? layout->GetKeywordDir() : QString(), index, keyword))
        return {};
    if (index < 0 || index >= positions.size())
        return {};
    return QStringLiteral("<FcsKeyword:") + QString::number(positions[index] + 1) + u':' + keyword + u'>';
}

TPopupMenu TFcsRichEditCoreForm::PopupMenu()
{
    IBaseLayout *layout = GetNewChild();
    // The step for Next and Previous comes from the user options, so a box without any takes the
    // layout's first.
    if (layout && !UserOptions())
        SetUserOptions(layout->GetUserOptions());
    const QStringList *files = layout ? layout->GetFileList() : nullptr;
    const int step = UserOptions() ? UserOptions()->skipnum : 0;
    IBaseLayout::TEditMenuState edit;
    if (layout)
        layout->UpdateEditMenu(edit);
    // Wraps a layout command so that it does nothing without a layout. The pointer is captured as
    // it is now, so an entry must not be run after that layout is gone.
    const auto command = [layout](void (IBaseLayout::*run)()) {
        return [layout, run] {
            if (layout)
                (layout->*run)();
        };
    };
    TPopupMenu menu;
    menu << TPopupEntry{QStringLiteral("Edit Text"), false, true, true, [this] { EditText(); }, {}};
    menu << TPopupEntry{QStringLiteral("Format"), false, CanFormat(), true, [this] { mniFormatClick(); }, {}};
    menu << TPopupEntry{};
    menu << TPopupEntry{QStringLiteral("Next"), false, files && HasNextFiles(*files, step, false), true,
                        command(&IBaseLayout::NextFileOnSelected), {}};
    menu << TPopupEntry{QStringLiteral("Previous"), false, files && HasPrevFiles(*files, step, false), true,
                        command(&IBaseLayout::PrevFileOnSelected), {}};
    menu << TPopupEntry{QStringLiteral("Change File"), false, layout && m_ids.Count() > 0, true,
                        command(&IBaseLayout::mniFcsChangeClick), {}};
    menu << TPopupEntry{};
    menu << TPopupEntry{QStringLiteral("Cut"), false, edit.Cut, true, command(&IBaseLayout::mniEditCutClick), {}};
    menu << TPopupEntry{QStringLiteral("Copy"), false, edit.Copy, true, command(&IBaseLayout::mniEditCopyClick), {}};
    menu << TPopupEntry{QStringLiteral("Paste"), false, edit.Paste, true, command(&IBaseLayout::mniEditPasteClick), {}};
    menu << TPopupEntry{QStringLiteral("Duplicate"), false, edit.Duplicate, true,
                        command(&IBaseLayout::mniEditDupClick), {}};
    return menu;
}

// ---- drops ------------------------------------------------------------------------------------

int TFcsRichEditCoreForm::GetDragAction() const
{
    // An empty box has nothing to replace, so the files are added without consulting the user's
    // choice.
    if (m_ids.Count() == 0)
        return fldAdd;
    TUserOptions *user = UserOptions();
    return ChooseDropAction(user, QStringLiteral("Replace existing linked FCS files"),
                            QStringLiteral("Add new linked FCS files"));
}

void TFcsRichEditCoreForm::ApplyDroppedFiles(const QStringList &names, int action, TundoCollection *undo)
{
    if (names.isEmpty() || action == fldNothing)
        return;
    if (!LayoutFiles() || !Files())
        throw Exception(QStringLiteral("performing drag drop requires that layout supports ILayoutWithFcsFiles"));
    tUndoFormatFcsRichEdit *format = nullptr;
    if (undo) {
        // The item records the ids and container options in its constructor, so it has to be made
        // before the first file changes.
        auto item = std::make_unique<tUndoFormatFcsRichEdit>(*this);
        format = item.get();
        undo->Items.AddItem(std::move(item));
    }
    BeginUpdate();
    // Shared by both loops: replacing pairs names with positions, and the names left over are
    // appended. Five files dropped on a box of three replace positions 0 to 2 and add two; two
    // files dropped on three leave position 2 alone. A refused replacement still uses up its name.
    // When adding, next stays 0 and all names go to the second loop.
    int next = 0;
    if (action == fldReplace)
        // Each replaced file stays loaded for the undo of the drop.
        for (; next < names.size() && next < m_ids.Count(); ++next)
            changemyfcs(names[next], next, undo);
    for (; next < names.size(); ++next)
        if (AddFile(names[next]) && format)
            format->AddOpened(m_ids.GetID(m_ids.Count() - 1));
    EndUpdate();
    UpdateContents();
}

// ---- the format dialog ------------------------------------------------------------------------

void TFcsRichEditCoreForm::SetFormatDialogFactory(TFcsRichFormatDialogFactory factory)
{
    FormatDialogFactory() = std::move(factory);
}

bool TFcsRichEditCoreForm::CanFormat()
{
    return bool(FormatDialogFactory());
}

// Previews change the real box and are taken back through m_previewUndo once the dialog ends,
// whether by OK or Cancel. OK then applies the settings a second time under a new undo item.
bool TFcsRichEditCoreForm::mniFormatClick()
{
    std::unique_ptr<IFcsRichFormatDialog> dialog = CanFormat() ? FormatDialogFactory()() : nullptr;
    if (!dialog)
        return false;
    // Each entry carries its place in m_ids, from 1, which applyFormatChanges uses to recognise
    // it. Ids that do not resolve are not offered and so drop out of the list on OK.
    for (int i = 0; i < m_ids.Count(); ++i)
        if (const Tfcs *fcs = getFcs(i))
            dialog->Files << IFcsRichFormatDialog::TFileEntry{fcs->FileName, i + 1};
    dialog->UnzoomedWidth = GetOrigWidth();
    dialog->UnzoomedHeight = GetOrigHeight();
    dialog->Zoom = Getzoom();
    dialog->Width = Width();
    dialog->Height = Height();
    if (IContainer *container = GetContainer()) {
        // The dialog works on its own options object, so edits reach the container when they are
        // applied and not before.
        dialog->ContainerOptions = std::make_unique<TContainerOptions>();
        dialog->ContainerOptions->Assign(container->GetContainerOptions());
    }
    // The callback refers to the dialog that holds it, so it stays valid for as long as Execute
    // can call it.
    IFcsRichFormatDialog &shown = *dialog;
    dialog->FormatPreview = [this, &shown] { PreviewFormat(shown); };
    m_previewed = false;
    const bool ok = dialog->Execute();
    // This has to come before the final apply: the dialog's positions refer to the list as it was
    // on opening, and the new undo item must record that state, not the previewed one.
    if (m_previewed && m_previewUndo)
        m_previewUndo->Undo();
    m_previewed = false;
    m_previewUndo.reset();
    if (ok) {
        auto undo = std::make_unique<tUndoFormatFcsRichEdit>(*this);
        applyFormatChanges(*dialog, undo.get());
        IBaseLayout *layout = GetNewChild();
        // The undo manager takes over the item and with it the duty to close released files.
        // Without a manager nothing can be undone, so Cleanup closes them at once.
        if (TUndoManager *manager = layout ? layout->GetUndoManager() : nullptr)
            manager->AddItem(std::move(undo));
        else
            undo->Cleanup();
    }
    UpdateContents();
    return ok;
}

void TFcsRichEditCoreForm::PreviewFormat(const IFcsRichFormatDialog &dialog)
{
    // Taking the last preview back first keeps previews from piling up and makes the dialog's
    // positions fit the list again.
    if (m_previewed && m_previewUndo)
        m_previewUndo->Undo();
    if (!m_previewUndo)
        m_previewUndo = std::make_unique<tUndoFormatFcsRichEdit>(*this);
    applyFormatChanges(dialog, m_previewUndo.get());
    m_previewed = true;
    UpdateContents();
}

// Accepts a format item, which is recorded anew, or a collection, which gets a new one. Anything
// else, null included, raises an exception, because the files opened and released below have to be
// noted in an item.
void TFcsRichEditCoreForm::applyFormatChanges(const IFcsRichFormatDialog &dialog, TUndoableItem *undo)
{
    tUndoFormatFcsRichEdit *item = dynamic_cast<tUndoFormatFcsRichEdit *>(undo);
    if (item) {
        // Has to run before the list changes, since it takes the snapshot that Undo returns to.
        item->Record();
    } else if (auto *collection = dynamic_cast<TundoCollection *>(undo)) {
        auto made = std::make_unique<tUndoFormatFcsRichEdit>(*this);
        item = made.get();
        collection->Items.AddItem(std::move(made));
    } else {
        throw Exception(QStringLiteral("invalid undo passed to TFcsRichEditCoreForm.applyFormatChanges"));
    }
    ILayoutWithFcsFiles *files = LayoutFiles();
    TfcsManager *manager = Files();

    // The positions the dialog keeps; a file whose position is gone is released.
    QList<bool> kept(m_ids.Count(), false);
    // A position from 1 to the list's count means a file already linked; any other value marks a
    // name still to be opened.
    for (const auto &entry : dialog.Files)
        if (entry.position >= 1 && entry.position <= m_ids.Count())
            kept[entry.position - 1] = true;
    QList<int> removed;
    for (int i = 0; i < m_ids.Count(); ++i)
        if (!kept[i] && getFcs(i))
            removed << i;
    tInternalIDList refused;
    // Lives outside the loop so that one "yes to all" carries over to the remaining files. The
    // button is offered while more files follow: with three removed files the first two questions
    // have it and the last does not.
    bool yesToAll = false;
    for (int r = 0; r < removed.size(); ++r) {
        const int32_t id = m_ids.GetID(removed[r]);
        bool notSaved = false;
        const TQuerySaveButtons buttons =
            r + 1 < removed.size() ? TQuerySaveButtons::YesNoYesToAll : TQuerySaveButtons::YesNo;
        // The released file stays loaded until the item is discarded, so its undo finds it.
        if (files && files->QuerySaveFcsById(id, false, buttons, yesToAll, notSaved))
            item->AddClosed(id);
        else
            refused.AddID(id);
    }

    // The dialog's order; new names are opened, those that do not open are dropped.
    tInternalIDList ids;
    for (const auto &entry : dialog.Files) {
        if (entry.position >= 1 && entry.position <= m_ids.Count()) {
            // Linked files keep their id and are not opened again, so reordering entries in the
            // dialog just reorders ids.
            if (getFcs(entry.position - 1))
                ids.AddID(m_ids.GetID(entry.position - 1));
            continue;
        }
        Tfcs *fresh = files ? OpenPlotFile(files, entry.name) : nullptr;
        if (!fresh || !manager)
            continue;
        const int32_t id = manager->IdOfFcs(fresh);
        ids.AddID(id);
        // Undo closes the files noted here, which the earlier list did not hold through this
        // change.
        item->AddOpened(id);
    }
    // Refused files go to the end, whatever their former place. If A, B and C were linked, the
    // dialog returns C and A, and releasing B is refused, the list becomes C, A, B.
    for (int i = 0; i < refused.Count(); ++i)
        ids.AddID(refused.GetID(i));

    // Set before the ids, so the refresh in SetFileIds already runs with the new container
    // options.
    if (IContainer *container = GetContainer(); container && dialog.ContainerOptions)
        container->SetContainerOptions(*dialog.ContainerOptions);
    SetFileIds(ids);
}

// ---- life on the page -------------------------------------------------------------------------

void TFcsRichEditCoreForm::AfterLoading(bool pasted)
{
    IBaseLayout *layout = GetNewChild();
    if (layout && !UserOptions())
        SetUserOptions(layout->GetUserOptions());
    TfcsManager *manager = Files();
    // A pasted box drops its stored ids and reopens the files by name, skipping names that are no
    // file on disk. A loaded box keeps the ids that AddRefById accepts, so without a manager its
    // list ends up empty.
    if (pasted) {
        m_ids.Clear();
        for (const QString &name : std::as_const(m_loadedNames))
            if (QFileInfo(name).isFile())
                AddFile(name);
    } else {
        tInternalIDList kept;
        for (int i = 0; i < m_ids.Count(); ++i)
            if (manager && manager->AddRefById(m_ids.GetID(i)))
                kept.AddID(m_ids.GetID(i));
        m_ids.AssignList(kept);
    }
    m_loadedNames.clear();
    UpdateContents();
}

// Puts the ids that still resolve into one closing query and returns its answer. With no file
// interface or no such id there is nothing to close, which counts as success.
bool TFcsRichEditCoreForm::ReleaseFiles()
{
    ILayoutWithFcsFiles *files = LayoutFiles();
    if (!files)
        return true;
    tInternalIDList ids;
    for (int i = 0; i < m_ids.Count(); ++i)
        if (getFcs(i))
            ids.AddID(m_ids.GetID(i));
    if (ids.Count() == 0)
        return true;
    return QueryPlotFilesClose(files, ids);
}

// With ask false the box goes without any query and its files are left as they are.
bool TFcsRichEditCoreForm::ContaineeHide(bool ask, TundoCollection *)
{
    return ask ? ReleaseFiles() : true;
}

void TFcsRichEditCoreForm::CollectFcsFiles(QStringList &list, int scope)
{
    const QStringList names = LinkedFileNames();
    // Scope 1 adds the first file that resolves, which need not be the one at position 0. Names
    // are appended, so what the list already holds stays.
    if (scope == 1) {
        if (!names.isEmpty())
            list << names.first();
    } else {
        list << names;
    }
}

bool TFcsRichEditCoreForm::UsesFcsFile(const Tfcs *fcs) const
{
    for (int i = 0; i < m_ids.Count(); ++i)
        if (fcs && getFcs(i) == fcs)
            return true;
    return false;
}

// ---- streaming ---------------------------------------------------------------------------------

void TFcsRichEditCoreForm::DefineProperties(TFiler &filer)
{
    // The links are stored twice, as names for a pasted box and as ids for a loaded one. Reading
    // just fills m_loadedNames and m_ids; AfterLoading has to follow to choose between them and
    // reach the files.
    TRichEditCoreForm::DefineProperties(filer);
    filer.DefineBinaryProperty(
        QStringLiteral("fcsNames"),
        [this](QIODevice &device) {
            QDataStream in(&device);
            in.setByteOrder(QDataStream::LittleEndian);
            // The stream takes exactly the four bytes of the version from the device, so readAll
            // carries on with the text behind them.
            qint32 version = 0;
            in >> version;
            m_loadedNames.clear();
            const QString text = QString::fromUtf8(device.readAll());
            // Accepts LF as well as the CR LF written below. The ending after the last name yields
            // one more, empty piece, which is skipped.
            for (QString line : text.split(u'\n')) {
                if (line.endsWith(u'\r'))
                    line.chop(1);
                if (!line.isEmpty())
                    m_loadedNames << line;
            }
        },
        [this](QIODevice &device) {
            QDataStream out(&device);
            out.setByteOrder(QDataStream::LittleEndian);
            out << qint32(kStreamVersion);
            QByteArray lines;
            for (const QString &name : LinkedFileNames())
                lines += name.toUtf8() + "\r\n";
            device.write(lines);
        },
        true);
    filer.DefineProperty(
        QStringLiteral("fcsIds"),
        [this](TReader &reader) {
            if (reader.ReadInteger() != kStreamVersion)
                return; // the rest of the frame is skipped
            const qint64 count = reader.ReadInteger();
            if (count < 0)
                throw EReadError(QStringLiteral("Invalid count of text box files"));
            reader.CheckCount(count, 1);
            // Filled apart from m_ids, so a read error halfway leaves the box's list as it was.
            tInternalIDList ids;
            for (qint64 i = 0; i < count; ++i)
                ids.AddID(reader.ReadInt32());
            m_ids.AssignList(ids);
        },
        [this](TWriter &writer) {
            // Unresolved ids are dropped before the count is written, so that the count matches
            // the ids that follow.
            tInternalIDList known;
            for (int i = 0; i < m_ids.Count(); ++i)
                if (getFcs(i))
                    known.AddID(m_ids.GetID(i));
            writer.WriteInteger(kStreamVersion);
            writer.WriteInteger(known.Count());
            for (int i = 0; i < known.Count(); ++i)
                writer.WriteInteger(known.GetID(i));
        },
        true);
}

// ---- undo items --------------------------------------------------------------------------------

tUndoFcsRichEditFcsChange::tUndoFcsRichEditFcsChange(TFcsRichEditCoreForm &box, int position, int32_t oldID)
    : TUndoableItem(QStringLiteral("Change Texbox Fcs file")), m_box(&box),
      m_files(QueryLayoutInterface<ILayoutWithFcsFiles>(box.GetNewChild())), m_position(position), m_oldID(oldID)
{
}

// Closes the replaced file that was kept for undo, provided the file list still knows its id.
void tUndoFcsRichEditFcsChange::Cleanup()
{
    if (m_files && m_files->GetFcsList() && m_files->GetFcsList()->FcsOfId(m_oldID))
        m_files->CloseFcsById(m_oldID, false);
}

void tUndoFcsRichEditFcsChange::Undo()
{
    // The null undo makes changemyfcs close the file it replaces instead of recording it. Its save
    // question still applies, and a refusal there leaves the newer file linked.
    if (m_box)
        m_box->ChangeFcsByID(m_oldID, m_position, nullptr);
}

tUndoFormatFcsRichEdit::tUndoFormatFcsRichEdit(TFcsRichEditCoreForm &box)
    : TUndoableItem(QStringLiteral("Format Text Box")), m_box(&box),
      m_options(std::make_unique<TContainerOptions>())
{
    Record();
}

// Starts the item over: the notes on opened and closed files are dropped and the present ids and
// options taken. This lets one preview item serve several previews.
void tUndoFormatFcsRichEdit::Record()
{
    m_opened.Clear();
    m_closed.Clear();
    if (!m_box)
        return;
    m_ids.AssignList(m_box->FileIds());
    if (IContainer *container = m_box->GetContainer())
        m_options->Assign(container->GetContainerOptions());
}

// Closes the files the change released, which were kept loaded so that Undo could link them again.
// Emptying the list means a second call closes nothing twice.
void tUndoFormatFcsRichEdit::Cleanup()
{
    ILayoutWithFcsFiles *files = m_box ? QueryLayoutInterface<ILayoutWithFcsFiles>(m_box->GetNewChild()) : nullptr;
    if (!files || !files->GetFcsList())
        return;
    for (int i = 0; i < m_closed.Count(); ++i)
        if (files->GetFcsList()->FcsOfId(m_closed.GetID(i)))
            files->CloseFcsById(m_closed.GetID(i), false);
    m_closed.Clear();
}

tUndoFormatFcsRichEdit::~tUndoFormatFcsRichEdit() = default;

void tUndoFormatFcsRichEdit::Undo()
{
    if (!m_box)
        return;
    // Files the change opened are closed first, then options and ids return to the snapshot.
    // Released files were not closed by the change, so their ids resolve again when SetFileIds
    // refreshes the text.
    if (ILayoutWithFcsFiles *files = QueryLayoutInterface<ILayoutWithFcsFiles>(m_box->GetNewChild()))
        for (int i = 0; i < m_opened.Count(); ++i)
            if (files->GetFcsList() && files->GetFcsList()->FcsOfId(m_opened.GetID(i)))
                files->CloseFcsById(m_opened.GetID(i), false);
    m_opened.Clear();
    if (IContainer *container = m_box->GetContainer())
        container->SetContainerOptions(*m_options);
    m_box->SetFileIds(m_ids);
}
