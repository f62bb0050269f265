#pragma once

// The event-value grid ("Data Form"): the stored values of one data file, one row per event
// and one column per parameter, the event number in the first column ("Cell #").
//
// Nothing is built per row. The grid's model computes every cell when it is asked for it, so a
// file of a million events costs no more to bind than one of ten; the page picture paints only
// the rows and columns that fit, from the first shown row on.
//
// Stored form: Tfcscoreform's stream; the grid adds nothing (neither its sizes nor whether it
// shows compensated values, which starts off).

#include "document/fcs_core_form.h"
#include "document/in_place_selection.h"
#include "document/page_object_roles.h"
#include "document/popup_menu_model.h"
#include "foundation/typed_lists.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QRect>
#include <QList>
#include <QStringList>
#include <memory>

class ICompensationSet;
class Tdatacoreform;
class TContainerOptions;

// The grid's cells as a table: column 0 "Cell #", then one column per parameter.
class TDataGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TDataGridModel(Tdatacoreform &grid);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The grid's rows or columns changed: views start again.
    void Reset();
    // The values changed (compensation, display state): views repaint.
    void ValuesChanged();

private:
    Tdatacoreform &m_grid;
};

// The selected cells as lines of text: the one selected object a grid gives.
class TGridSelectionLines : public IStreamAble
{
public:
    QStringList Lines;
    void SaveToStream(QIODevice &stream) override;
    void LoadFromStream(QIODevice &stream) override;
};

class Tdatacoreform : public Tfcscoreform, public IDataGridSetup, public IPopupMenuSource, public IInPlaceSelection
{
    Q_OBJECT

public:
    Tdatacoreform();
    ~Tdatacoreform() override;

    // Sizes at 100 %.
    static constexpr int kFontSize = 8;
    static constexpr int kColumnWidth = 64;
    static constexpr int kRowHeight = 14;

    // ---- the cells (rows and parameters from 1) -------------------------------------------
    int32_t RowCount() const { return m_rowCount; }
    // Columns: the file's parameter count + 1 (0 without a file).
    int32_t ColCount() const { return m_colCount; }
    QString Heading(int column) const; // column 0 .. ColCount-1
    // Column 0 gives the row number; column c the value of parameter c of event row (stored
    // or, with the display flag, compensated), -1 outside the file.
    qint32 CellValue(int column, int32_t row) const;
    QString CellText(int column, int32_t row) const;

    // ---- display ----------------------------------------------------------------------------
    int FontSize() const { return m_fontSize; }
    int ColumnWidth() const { return m_columnWidth; }
    int RowHeight() const { return m_rowHeight; }
    QFont GridFont() const;
    // The first row shown (1-based), as the in-place view left it.
    int32_t TopRow() const { return m_topRow; }
    void SetTopRow(int32_t row);
    bool ShowsCompensated() const { return m_showCompensated; }
    void mniShowCompensatedClick();
    TDataGridModel &Model() { return *m_model; }

    // The selection, as the in-place view hands it back: whole columns selected (by column
    // index, 0 = "Cell #"), else the selected block of cells (columns as x, rows from 0 as y;
    // invalid for none).
    void SetSelection(const QList<int> &columns, const QRect &block);
    const QList<int> &SelectedColumns() const { return m_selectedColumns; }
    // The selection as lines of TAB-separated values, the headings first (nothing without one).
    QStringList SelectionLines() const;

    // ---- commands ------------------------------------------------------------------------
    // "Export Parameter(s)": the layout's export command for the file with the selected
    // columns' parameters (all when none is selected).
    void ExportParameter1Click();
    // The parameters it passes: those of the selected columns, in order; empty for all.
    tintlist ExportedParameters() const;
    // "Format": the Size dialog; OK records "Data Form Format Change". False when nothing
    // changed.
    bool mniFormatClick();

    // ---- IDataGridSetup -------------------------------------------------------------------
    void SetCompensationManager(tCompensationManager *manager) override { m_compensation = manager; }
    void SetParamLabels(TParamLabelSetList *labelSets) override { m_labelSets = labelSets; }
    void ClearDisplayFlags() override;

    // ---- IPopupMenuSource ----------------------------------------------------------------
    bool GetPopupMenu() const override { return true; }
    TPopupMenu PopupMenu() override;

    // ---- IFcsChangeable ------------------------------------------------------------------
    bool changemyfcs(const QString &fileName, int changeOnOverlay, TundoCollection *undo) override;
    bool ChangeFcsByID(int32_t fcsID, int changeOnOverlay, TundoCollection *undo) override;
    // The same with an undo item that may also be a TUndoFcsCoreFormFcsChange itself, and the
    // update choice.
    bool ChangeFile(const QString &fileName, TUndoableItem *undo, bool update);

    // ---- Tcoreform -----------------------------------------------------------------------
    QString GetObjectTypeName() const override { return QStringLiteral("Data Form"); }
    QString GetSelectedObjectsText() const override { return QStringLiteral("FCS Data"); }
    void Setzoom(int32_t percent) override;
    void RebuildContents() override;
    void RefreshView() override;
    void AfterLoading(bool pasted) override;
    bool ContaineeHide(bool ask, TundoCollection *undo) override;
    void GetSelectedObjects(TSelectedObjects &list) override;
    void OnBroadcastMsg(tBroadcastMsg &message) override;
    QString ClassName() const override { return QStringLiteral("Tdatacoreform"); }

protected:
    void DrawToMetafile(QPainter &painter, TDrawParam drawParam) override;
    int GetDragAction() const override;
    void ApplyDroppedFiles(const QStringList &names, int action, TundoCollection *undo) override;

private:
    // The compensation the shown values go through; nullptr for the stored values.
    const ICompensationSet *ShownCompensation() const;
    void ChooseCompensation();
    void ComputeRows();

    std::unique_ptr<TDataGridModel> m_model;
    tCompensationManager *m_compensation = nullptr;
    TParamLabelSetList *m_labelSets = nullptr;
    bool m_showCompensated = false;
    int32_t m_compensationId = -1;
    int32_t m_rowCount = 0;
    int32_t m_colCount = 0;
    QStringList m_headings;
    int m_fontSize = kFontSize;
    int m_columnWidth = kColumnWidth;
    int m_rowHeight = kRowHeight;
    int32_t m_topRow = 1;
    QList<int> m_selectedColumns;
    QRect m_selectedBlock;
    TGridSelectionLines m_selectionLines;
    bool m_previewed = false;
};
