#pragma once

// The Preferences dialog: the current user's preferences on six pages (General, Statistics,
// Plots, Save, Text Boxes, Startup). It edits a copy of its own; the caller applies the copy
// after OK. Only the shown page has its frame; a frame writes into the copy at once, so that
// leaving a page loses nothing. OK is enabled by the first change.

#include "pageobjects/useroptions/user_options.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QDoubleSpinBox;
class Tquad;

class Toptionform : public QDialog
{
    Q_OBJECT

public:
    // The sub-pages whose frames come from the format dialogs of the statistics and the 2D
    // plots; each makes the frame over its record (a frame of the options template, whose
    // change callback is then set). Without a maker the sub-page shows nothing editable.
    static std::function<QWidget *(QWidget *parent, T2DStatsOptions *options)> MakeStats2DPage;
    static std::function<QWidget *(QWidget *parent, THistStatsOptions *options)> MakeStats1DPage;
    static std::function<QWidget *(QWidget *parent, TPlotOptionsFcs2D *options)> Make2DGeneralPage;
    static std::function<QWidget *(QWidget *parent, TPlotOptionsFcs2D *options)> Make2DLevelsPage;
    static std::function<QWidget *(QWidget *parent, Tquad *quads)> MakeQuadPage;

    // multiUser: the main window's flag, which "Allow multiple users" edits (not owned).
    explicit Toptionform(bool *multiUser = nullptr, QWidget *parent = nullptr);
    ~Toptionform() override;

    // Copies the options into the edited ones and fills the General page.
    void SetUserOptions(const TUserOptions &options);
    // Raises "OptionForm.execute was called before UserOptions was assigned." without
    // options; true unless the dialog ended with Cancel or the close box.
    bool Execute();
    TUserOptions &GetUserOptions() { return m_options; }

    // OK: stores the General page and writes the edited options to their file; a failed
    // write is reported and the dialog stays open.
    void btnOkClick();
    QPushButton *OkButton() const { return m_btnOk; }
    QTabWidget *PageControl() const { return m_pages; }
    // The frame of the page shown (nullptr on General).
    QWidget *PageFrame() const { return m_frame; }
    // Enables OK, unless the General page is being filled.
    void Changed();

private:
    void BuildGeneralPage(QWidget *page);
    QWidget *FolderEdit(QWidget *page, QLineEdit *&edit, const char *name, const char *buttonName);
    void LoadGeneralPage();
    void StoreGeneralPage();
    void ShowPageFrame(int index);
    void FolderLeft(QLineEdit *edit);
    void BrowseFolder(QLineEdit *edit);
    void GridUnitsChosen();

    TUserOptions m_options;
    bool *m_multiUserFlag;
    bool m_assigned = false;
    bool m_loading = false;
    int m_frameIndex = -1;
    QWidget *m_frame = nullptr;
    QObject *m_folderFilter = nullptr;

    QTabWidget *m_pages = nullptr;
    QPushButton *m_btnOk = nullptr;
    QLineEdit *m_edtName = nullptr;
    QLineEdit *m_edtEmail = nullptr;
    QCheckBox *m_showlongdir = nullptr;
    QCheckBox *m_RangeCheck = nullptr;
    QCheckBox *m_alwaysopen = nullptr;
    QCheckBox *m_multiuser = nullptr;
    QLineEdit *m_npinc = nullptr;
    QCheckBox *m_incoverlay = nullptr;
    QLineEdit *m_edtSelDir = nullptr;
    QLineEdit *m_edtLayoutDir = nullptr;
    QComboBox *m_cmbClipFormat = nullptr;
    QComboBox *m_comFileListDrag = nullptr;
    QComboBox *m_cmbDefaultComp = nullptr;
    QSpinBox *m_nedMaxUndo = nullptr;
    QDoubleSpinBox *m_nedGrdSpace = nullptr;
    QComboBox *m_gridsizetypecombo = nullptr;
};
