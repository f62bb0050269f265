#pragma once

// The text box placed on a page: a text box linked to an ordered list of the layout's data
// files, with the keyword token "<FcsKeyword:" n ":" KEY ">" (keyword KEY of the n-th file).
// It follows next and previous file and takes dropped files like a plot.
//
// Stored form: the text box's stream, then "fcsNames" (Int32 2, then the linked files' full
// names, one a line, ended by CR LF) and "fcsIds" (2, the count, the ids). An id the file
// manager no longer knows counts as a position without a file: its tokens stay as written and
// it is neither stored nor reported.

#include "document/fcs_changeable.h"
#include "document/popup_menu_model.h"
#include "foundation/internal_ids.h"
#include "pageobjects/rich_edit_core_form.h"

#include <QStringList>

class Tfcs;
class TfcsManager;
class ILayoutWithFcsFiles;
class TundoCollection;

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
    // layout's "Cut", "Copy", "Paste" and "Duplicate". Format waits for its dialog (disabled).
    bool GetPopupMenu() const override { return true; }
    TPopupMenu PopupMenu() override;

    // The keyword token's dialog: the linked files that are loaded (in order) and the
    // layout's keyword folder; returns the index of the chosen file in that list and the
    // keyword, or false for Cancel. Without one installed it answers Cancel.
    using TKeywordTokenDialog = std::function<bool(const QList<const Tfcs *> &files, const QString &keywordDir,
                                                   int &index, QString &keyword)>;
    static void SetKeywordTokenDialog(TKeywordTokenDialog dialog);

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

private:
    QPointer<TFcsRichEditCoreForm> m_box;
    tInternalIDList m_ids;
    std::unique_ptr<TContainerOptions> m_options;
    tInternalIDList m_opened;
};
