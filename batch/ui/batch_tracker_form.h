#pragma once

// The tracking list in windows: the list frame (grid and New / Edit / Delete / Clear / Up /
// Down), the "Batch Tracking Setup" window around it, and the tracking options frame of the
// batch set-up. Everything works on private copies: the window edits its own copy of the
// layout's list and hands it over only on OK.

#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>

class IBaseLayout;
class QCheckBox;
class QDropEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TBatchProcessItem;
class TBatchTrackColl;
class TBatchTrackItem;
class TStatsCoreForm;

// One tracking item, appended to list, from the cell of a statistics table (grid row and
// column); a 2D row's region text that is neither a quadrant nor a number raises.
void makeTrackItem(TStatsCoreForm &table, int row, int column, TBatchTrackColl &list);

class TfrmBatchTracker : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmBatchTracker(QWidget *parent = nullptr);

    void SetLayout(IBaseLayout *layout) { m_layout = layout; }
    // The list shown and edited (not owned); the grid is filled at once.
    void SetBatchTrackColl(TBatchTrackColl *list);
    // Called after every change of the list.
    void SetChangeCallback(std::function<void()> callback) { m_changed = std::move(callback); }

    // One row per valid item; invalid items are reported one by one and removed.
    void FillGrid();
    // The item index of the selected row, -1 without one.
    int SelectedItem() const;

    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnClearClick();
    void btnUpClick();
    void btnDownClick();
    // Items from the table's selected cells (a block row by row, else the selected whole
    // columns), appended; hidden columns are skipped. A bad region text stops at its cell.
    void DropTable(TStatsCoreForm &table);

    QTableWidget *grdTrackItems = nullptr;
    QPushButton *btnNew = nullptr;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnClear = nullptr;
    QPushButton *btnUp = nullptr;
    QPushButton *btnDown = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Changed();
    void Refresh();
    // The statistics table whose selection is dropped, nullptr for anything else.
    TStatsCoreForm *DroppedTable(const QDropEvent &event) const;
    void NameEdited(int row, int column);

    IBaseLayout *m_layout = nullptr;
    TBatchTrackColl *m_list = nullptr;
    std::function<void()> m_changed;
    bool m_filling = false;
};

class TBatchTrackerForm : public QDialog
{
    Q_OBJECT

public:
    // OK or Cancel of the window shown without waiting.
    using TOwnerCallback = std::function<void(TBatchTrackerForm &form, bool accepted)>;

    explicit TBatchTrackerForm(QWidget *parent = nullptr);
    ~TBatchTrackerForm() override;

    void SetLayout(IBaseLayout *layout);
    // The window's list becomes a copy of list (with its layout); the grid is filled.
    void SetBatchTrackColl(const TBatchTrackColl &list);
    TBatchTrackColl &List() { return *m_list; }
    void SetOwnerCallback(TOwnerCallback callback) { m_owner = std::move(callback); }
    // Modal; true when closed with OK.
    bool Execute();

    TfrmBatchTracker *frame() const { return m_frame; }
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void btnOKClick();
    void btnCancelClick();

    std::unique_ptr<TBatchTrackColl> m_list;
    TfrmBatchTracker *m_frame = nullptr;
    TOwnerCallback m_owner;
    bool m_reported = false;
};

// The batch set-up's choices of whether and where tracking writes. The host gives the
// settings, the list and the layout (all edited in place) and then calls Load.
class TfrmBatchTrackingOptions : public QWidget
{
    Q_OBJECT

public:
    using TStatusCallback = std::function<void(bool complete, const QString &status)>;
    // Edits a copy of the settings in the report options dialog; true on OK.
    using TReportOptionsEditor = std::function<bool(QWidget *parent, TBatchProcessItem &settings)>;

    explicit TfrmBatchTrackingOptions(QWidget *parent = nullptr);

    void SetBatchProcessItem(TBatchProcessItem *settings) { m_settings = settings; }
    void SetBatchTrackColl(TBatchTrackColl *list) { m_list = list; }
    void SetLayout(IBaseLayout *layout) { m_layout = layout; }
    void SetStatusCallback(TStatusCallback callback) { m_status = std::move(callback); }
    void Load();
    // Reports whether the settings are complete; true when they are.
    bool UpdateStatus();

    // The report options dialog the "&Options..." button opens (TReportOptionsForm unless a
    // test installs another); with an empty one the button is disabled.
    static void SetReportOptionsEditor(TReportOptionsEditor editor);

    QCheckBox *chkBatch = nullptr;
    QRadioButton *radTrackStatsText = nullptr;
    QRadioButton *radExcelColumn = nullptr;
    QRadioButton *radExcelReport = nullptr;
    QLineEdit *edtStatsTextFile = nullptr;
    QPushButton *btnBrowse = nullptr;
    QPushButton *btnReportOptions = nullptr;
    QPushButton *btnItems = nullptr;
    QLabel *lblColumnMode = nullptr;
    QLabel *lblReportMode = nullptr;
    QLabel *lblNumItems = nullptr;
    QLabel *lblViewModifyItems = nullptr;

    void btnBrowseClick();
    void btnReportOptionsClick();
    void btnItemsClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void TakeFileName(const QString &name);

    TBatchProcessItem *m_settings = nullptr;
    TBatchTrackColl *m_list = nullptr;
    IBaseLayout *m_layout = nullptr;
    TStatusCallback m_status;
    bool m_loading = false;
};
