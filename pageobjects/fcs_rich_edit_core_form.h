#pragma once

// The text box placed on a page: a text box linked to an ordered list of the layout's data
// files, with the keyword token "<FcsKeyword:" n ":" KEY ">" (keyword KEY of the n-th file).
// It follows next and previous file and takes dropped files like a plot.
//
// Stored form: the text box's stream, then "fcsNames" (Int32 2, then the linked files' full
// names, one a line, ended by CR LF) and "fcsIds" (2, the count, the ids). An id the file
// manager no longer knows counts as a position without a file: its tokens stay as written and
// it is neither stored nor reported.

#include "document/container_options.h"
#include "document/fcs_changeable.h"
#include "document/popup_menu_model.h"
#include "foundation/internal_ids.h"
#include "pageobjects/rich_edit_core_form.h"

#include <QStringList>
#include <functional>
#include <memory>

class Tfcs;
class TfcsManager;
class ILayoutWithFcsFiles;
class TundoCollection;
class TUndoableItem;
class tUndoFormatFcsRichEdit;

// What the data-file box's format dialog is given and gives back. The dialog belongs to the
// windows; the box reaches it only through this interface, made by the factory the windows
// install at start-up. Without a factory the box's "Format" entry is disabled.
class IFcsRichFormatDialog
{
public:
    virtual ~IFcsRichFormatDialog() = default;

    // The linked files' full names, each with its 1-based position in the box; after OK the
    // list as the user left it (a name added in the dialog has position 0).
    struct TFileEntry
    {
        QString name;
        int position = 0;
    };
    QList<TFileEntry> Files;
    // The container's options when the box has a container (the dialog then offers its size
    // page); nullptr otherwise.
    std::unique_ptr<TContainerOptions> ContainerOptions;
    int32_t UnzoomedWidth = 0;
    int32_t UnzoomedHeight = 0;
    int32_t Zoom = 100;
    int32_t Width = 0;
    int32_t Height = 0;
    // The dialog's Preview: the box shows the dialog's choices as they stand.
    std::function<void()> FormatPreview;

    // Shown modally; true for OK.
    virtual bool Execute() = 0;
};

using TFcsRichFormatDialogFactory = std::function<std::unique_ptr<IFcsRichFormatDialog>()>;

class TFcsRichEditCoreForm : public TRichEditCoreForm, public IFcsChangeable, public IPopupMenuSource
{
    Q_OBJECT

public:
    TFcsRichEditCoreForm();
    ~TFcsRichEditCoreForm() override;

    QString ClassName() const override { return QStringLiteral("TFcsRichEditCoreForm"); }

    // ---- linked files ---------------------------------------------------------------------
    const tInternalIDList &FileIds() const { return m_ids; }
    // Replaces the id list (the undo of "Format Text Box").
    void SetFileIds(const tInternalIDList &ids);
    // Appends the file opened through the layout; false when it does not open.
    bool AddFile(const QString &fileName);
    // The full names of the files the ids name (unknown ids left out).
    QStringList LinkedFileNames() const;

    // ---- IFcsChangeable ---------------------------------------------------------------------
    Tfcs *GetFirstFcs() const override { return getFcs(0); }
    bool HasNextFiles(const QStringList &fileList, int step, bool allSlots) const override;
    bool HasPrevFiles(const QStringList &fileList, int step, bool allSlots) const override;
    Tfcs *getFcs(int position) const override;
    bool changemyfcs(const QString &fileName, int position, TundoCollection *undo) override;
    bool ChangeFcsByID(int32_t fcsID, int position, TundoCollection *undo) override;
    int32_t GetFcsCount() const override { return m_ids.Count(); }

    // ---- Tcoreform --------------------------------------------------------------------------
    void AfterLoading(bool pasted) override;
    bool ContaineeHide(bool ask, TundoCollection *undo) override;
    void CollectFcsFiles(QStringList &list, int scope) override;
    bool UsesFcsFile(const Tfcs *fcs) const override;
    void DefineProperties(TFiler &filer) override;
    QList<TTokenMenuItem> BuildTokenMenu() override;

    // The pop-up menu: "Edit Text", "Format", "Next", "Previous", "Change File" and the
    // layout's "Cut", "Copy", "Paste" and "Duplicate". "Format" is disabled without a dialog.
    bool GetPopupMenu() const override { return true; }
    TPopupMenu PopupMenu() override;

    // The keyword token's dialog: the linked files that are loaded (in order) and the
    // layout's keyword folder; returns the index of the chosen file in that list and the
    // keyword, or false for Cancel. Without one installed it answers Cancel.
    using TKeywordTokenDialog = std::function<bool(const QList<const Tfcs *> &files, const QString &keywordDir,
                                                   int &index, QString &keyword)>;
    static void SetKeywordTokenDialog(TKeywordTokenDialog dialog);

    // ---- the format dialog ------------------------------------------------------------------
    static void SetFormatDialogFactory(TFcsRichFormatDialogFactory factory);
    static bool CanFormat();
    // "Format": shows the dialog; OK records one "Format Text Box", Cancel leaves the box as
    // it was, a preview included. True after OK.
    bool mniFormatClick();
    // Applies the dialog's choices over an undone earlier preview, into the scratch item.
    void PreviewFormat(const IFcsRichFormatDialog &dialog);
    // Applies the dialog's files and container options. undo is a "Format Text Box" item
    // (filled) or a compound item (one is added to it); anything else raises.
    void applyFormatChanges(const IFcsRichFormatDialog &dialog, TUndoableItem *undo);

    // Releases the linked files through the layout (asking to save changed ones); false when
    // the user cancels.
    bool ReleaseFiles();

protected:
    bool IsDrawParamDependent() const override { return true; }
    void EvaluateToken(const QString &token, TDrawParam drawParam, QString &result, QColor &colour) override;
    int GetDragAction() const override;
    void ApplyDroppedFiles(const QStringList &names, int action, TundoCollection *undo) override;

private:
    TfcsManager *Files() const;
    ILayoutWithFcsFiles *LayoutFiles() const;
    bool CanStep(const QStringList &fileList, int step, bool next) const;
    QString InsertKeywordToken();

    tInternalIDList m_ids;
    // The names read from "fcsNames", used only while loading.
    QStringList m_loadedNames;
    // The scratch item of the format dialog's preview, and whether it holds one.
    std::unique_ptr<tUndoFormatFcsRichEdit> m_previewUndo;
    bool m_previewed = false;
};

// "Change Texbox Fcs file": one position's file before a change; the old file stays loaded
// for the undo.
class tUndoFcsRichEditFcsChange : public TUndoableItem
{
public:
    tUndoFcsRichEditFcsChange(TFcsRichEditCoreForm &box, int position, int32_t oldID);
    void Undo() override;
    // Discarded without an undo: the old file is no longer needed.
    void Cleanup() override;
    QString ClassName() const override { return QStringLiteral("tUndoFcsRichEditFcsChange"); }

private:
    QPointer<TFcsRichEditCoreForm> m_box;
    ILayoutWithFcsFiles *m_files;
    int m_position;
    int32_t m_oldID;
};

// "Format Text Box": the box's ids and container options before a format change or a drop,
// and the files that change opened (unloaded by the undo).
class tUndoFormatFcsRichEdit : public TUndoableItem
{
public:
    explicit tUndoFormatFcsRichEdit(TFcsRichEditCoreForm &box);
    ~tUndoFormatFcsRichEdit() override;
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("tUndoFormatFcsRichEdit"); }
    void AddOpened(int32_t id) { m_opened.AddID(id); }
    // A file the change released; it stays loaded for the undo and is unloaded when the item
    // is discarded.
    void AddClosed(int32_t id) { m_closed.AddID(id); }
    // Records the box's state afresh (the preview's scratch item is used again).
    void Record();
    void Cleanup() override;

private:
    QPointer<TFcsRichEditCoreForm> m_box;
    tInternalIDList m_ids;
    std::unique_ptr<TContainerOptions> m_options;
    tInternalIDList m_opened;
    tInternalIDList m_closed;
};
