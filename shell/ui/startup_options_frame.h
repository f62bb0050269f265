#pragma once

// Edits a TStartupOptions in place: what the program does when it starts (a new layout, the
// open dialog, one of the recent layouts, the default layout) and whether it asks each time.
// The record is bound, not owned; every click writes into it at once and then calls the
// change callback. Embedded by the Preferences dialog and the start-up dialog.

#include <QWidget>
#include <functional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QRadioButton;
class TStartupOptions;

class TfrmStartupOptions : public QWidget
{
    Q_OBJECT

public:
    // The recent list shows at most this many entries of prevLayouts.
    static constexpr int kMaxRecent = 5;

    explicit TfrmStartupOptions(QWidget *parent = nullptr);

    // Binds the record (not owned) and fills the controls. Choices that cannot be carried out
    // (no recent layout, no default layout file) fall back to sc_New in the record.
    void SetStartupOptions(TStartupOptions *options);
    TStartupOptions *StartupOptions() const { return m_options; }
    void SetOnChange(std::function<void()> callback) { m_onChange = std::move(callback); }
    // A double-click on a recent entry, after the click has chosen it.
    std::function<void()> OnRecentDoubleClicked;

private:
    void BuildControls();
    void RadioClicked();
    void RecentClicked(QListWidgetItem *item);
    void DefaultEdited(const QString &text);
    void BrowseDefault();
    // radDefault is enabled only for an existing file; a disabled checked choice falls back to
    // radNew.
    void UpdateDefaultEnabling();
    void DoChange();

    TStartupOptions *m_options = nullptr;
    bool m_loading = false;
    std::function<void()> m_onChange;

    QRadioButton *m_radNew = nullptr;
    QRadioButton *m_radOpendlg = nullptr;
    QRadioButton *m_radSame = nullptr;
    QRadioButton *m_radDefault = nullptr;
    QListWidget *m_lstRecent = nullptr;
    QLineEdit *m_edtDefault = nullptr;
    QCheckBox *m_chkShowOnStartup = nullptr;
};
