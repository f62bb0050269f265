#pragma once

// The region list: a modal dialog in which the user reviews the gates ("regions") of a
// layout, gives them comments and colours, removes them or cuts their link to the plot part
// that made them, and maintains the gate-formula aliases. It works on copies; the caller reads
// the results after OK and applies them.

#include "analysis/gates/gate_list.h"
#include "foundation/typed_lists.h"

#include <QDialog>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TColorCombo;
class QAction;
class tgatemanager;

// One region: its number in a list, comment, description, colour and link.
class TfrmRegionInfo : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmRegionInfo(QWidget *parent = nullptr);

    QListWidget *lstRegions = nullptr;
    QLineEdit *edtComment = nullptr;
    QLineEdit *edtDescription = nullptr;
    TColorCombo *ccbColor = nullptr;
    QPushButton *btnRegionRemove = nullptr;
    QLineEdit *edtLink = nullptr;
    QPushButton *btnUnlink = nullptr;

    // The standard colours, and color when it is none of them (no other region's colour
    // stays listed); selects color.
    void ShowColor(TColor color);
    TColor SelectedColor() const;
};

class TRegionForm2 : public QDialog
{
    Q_OBJECT

public:
    explicit TRegionForm2(QWidget *parent = nullptr);
    ~TRegionForm2() override;

    // Validates formulas and offers the remembered ones (not owned).
    tgatemanager *GateManager = nullptr;

    // Deep copies of the list; the first region is shown.
    void SetGates(const tgatelist &list);
    // Lines name=formula.
    void SetAliases(const QStringList &lines);
    // Raises "GateMangaer was not set before regionForm.execute was invoked" without a gate
    // manager; true when closed with OK.
    bool Execute();

    // ---- results, read after OK ------------------------------------------------------------
    const tgatelist &Gates() const { return m_gates; }
    const QStringList &Aliases() const { return m_aliases; }
    const tintlist &RemovedNumbers() const { return m_removed; }
    const tintlist &UnlinkNumbers() const { return m_unlinked; }
    bool ColourChanged() const { return m_colourChanged; }

    // ---- the controls and what they run -----------------------------------------------------
    TfrmRegionInfo *frmRegionInfo1 = nullptr;
    QTabWidget *pages = nullptr;
    QTableWidget *grdAliases = nullptr;
    QPushButton *btnAliasAdd = nullptr;
    QPushButton *btnAliasRemove = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    void ShowRegion(int index);
    void RemoveRegion();
    void UnlinkRegion();
    void AddAlias();
    void RemoveAlias();
    // A cell edit of the grid ends with text: false when it was refused (the cell keeps its
    // text). The grid's editors call these.
    bool EndAliasNameEdit(int row, const QString &text);
    bool EndAliasFormulaEdit(int row, const QString &text);
    // A cell edit starts.
    void AliasEditStarted();

private:
    void Changed();
    int SelectedIndex() const;
    // The alias line of that name (without regard to case), -1 when none.
    int LineOf(const QString &name) const;
    bool NameUsedByOtherRow(int row, const QString &name) const;
    QString RowName(int row) const;
    QString ConfirmedName(int row) const;

    tgatelist m_gates;
    QStringList m_aliases;
    tintlist m_removed;
    tintlist m_unlinked;
    bool m_colourChanged = false;
    bool m_filling = false;
};
