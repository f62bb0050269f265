#pragma once

// The keyword dialog: the keywords of one data file with their values and explanations, or
// the keyword names of several files, or (with no file) the names the explanation file
// knows. The user picks keywords (titles, text boxes, the data-file search) or, in edit
// mode, changes values and adds and removes keywords of a working copy of the file.

#include "fcsdata/fcs_file.h"
#include "fcsdata/keyword_explainer.h"

#include <QDialog>
#include <QStringList>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class Tkeyworddlg : public QDialog
{
    Q_OBJECT

public:
    explicit Tkeyworddlg(QWidget *parent = nullptr);
    ~Tkeyworddlg() override;

    // The folder of "fcs.keywords", ending with a separator; set by the caller.
    QString KeywordDir;
    // The keywords chosen, in grid order.
    QStringList SelectedKeywords;
    // The keywords only of the file shown; after an edit-mode Execute the caller takes them.
    Tfcs Working;

    void SetMultiSelect(bool value);
    // Ignored while several files are shown.
    void SetEditMode(bool value);
    bool EditMode() const { return m_editMode; }
    void SetSelected(const QStringList &list);

    // One file: keyword, value and explanation per keyword, in file order.
    void LoadFromFcs(const Tfcs &fcs);
    // The headers of the files are read for the call only. No paths: the plain keyword
    // names of the explanation file.
    void LoadFromFiles(const QStringList &paths);
    // One file as LoadFromFcs; several: the distinct keyword names of all (without regard to
    // case), sorted, with their explanations; none: as LoadFromFiles of no paths. Raises when
    // KeywordDir is not set, and the explanation file's open error.
    void LoadFromFcsList(const std::vector<const Tfcs *> &list);

    // Shows the dialog modally; true on OK, SelectedKeywords then holding the choice.
    bool Execute();
    QString GetFirstSelected() const { return SelectedKeywords.value(0); }
    bool Initialised() const { return m_initialised; }
    bool Edited() const { return m_edited; }

    QTableWidget *Grid() const { return m_grid; }

private:
    void BuildControls();
    void UpdateCaption();
    void FillNames(const QStringList &names);
    void AddValueRow(const QString &name, const QString &value, qsizetype line);
    void SetValueCellsEditable(bool editable);
    void SelectChosenRows();
    void CollectSelection();
    void WriteBack();
    void MarkEdited();
    void RequireKeywordDir() const;
    void AddKeywordClicked();
    void RemoveKeywordClicked();

    TFCSKeywordExplainer m_explainer;
    // The keyword line of each row (value rows only), so that a row edits its own line even
    // where a file holds two lines of one name.
    std::vector<qsizetype> m_rowLine;
    bool m_initialised = false;
    bool m_edited = false;
    bool m_multiSelect = false;
    bool m_editMode = false;
    bool m_severalFiles = false;
    bool m_filling = false;

    QLabel *m_fileLabel = nullptr;
    QTableWidget *m_grid = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_ok = nullptr;
};

// Asks for a new keyword and its value. OK refuses an empty keyword and one of a name
// already present (without regard to case); the keyword cannot hold "=".
class TAddKeywordDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TAddKeywordDlg(QWidget *parent = nullptr);

    // The "NAME=value" lines already present.
    void SetExisting(const QStringList &lines) { m_existing = lines; }
    bool Execute() { return exec() == QDialog::Accepted; }
    // As typed, not trimmed.
    QString Keyword() const;
    QString Value() const;

    QLineEdit *KeywordEdit() const { return m_keyword; }
    QLineEdit *ValueEdit() const { return m_value; }

public slots:
    void accept() override;

private:
    QStringList m_existing;
    QLineEdit *m_keyword = nullptr;
    QLineEdit *m_value = nullptr;
};
