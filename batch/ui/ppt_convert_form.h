#pragma once

// The settings of a save as a slide presentation (TPptConvertSettings) and their dialog.
//
// TfrmPowerPointConvertBase edits the page range, the master page's background and opening
// after the save; every handler writes straight into the bound record. TfrmPowerPointConvert
// adds the presentation's file name. TPowerPointConvertForm hosts the named frame on its own
// copy of the record: the layout's interactive save asks it for the pages, the options and
// the name; in options mode (the batch wizard) it asks for the options alone.
//
// Replacing an existing presentation never deletes it here: "Yes" only checks that it can be
// replaced, and the conversion writes its new file beside it and renames it over the old one.

#include "batch/settings/ppt_convert_settings.h"

#include <QDialog>
#include <QWidget>

class IBatchSetupLayout;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

class TfrmPowerPointConvertBase : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmPowerPointConvertBase(QWidget *parent = nullptr);

    // Binds the record (not owned) and loads the controls.
    void SetSettings(TPptConvertSettings *settings);
    TPptConvertSettings *Settings() const { return m_settings; }
    // The lowest and highest value both page fields accept.
    void SetMinPage(int page);
    void SetMaxPage(int page);
    void SetControlsEnabled(bool enabled);

    QCheckBox *chkUseBackground = nullptr;
    QCheckBox *chkOpenAfterSave = nullptr;
    QGroupBox *grpPageRange = nullptr;
    QRadioButton *radAllPages = nullptr;
    QRadioButton *radCurrentPage = nullptr;
    QRadioButton *radPageRange = nullptr;
    QSpinBox *edtFromPage = nullptr;
    QSpinBox *edtToPage = nullptr;

protected:
    virtual void LoadControls();
    bool Loading() const { return m_loading; }
    // Where derived frames put their own controls (above the page range).
    QWidget *TopArea() const { return m_top; }

private:
    void PageChoiceClicked();
    void PageFieldLeft(QSpinBox *field);

    TPptConvertSettings *m_settings = nullptr;
    QWidget *m_top = nullptr;
    bool m_loading = false;
};

class TfrmPowerPointConvert : public TfrmPowerPointConvertBase
{
    Q_OBJECT

public:
    explicit TfrmPowerPointConvert(QWidget *parent = nullptr);

    // For the folder the file button starts in when no name is set (not owned).
    void SetLayout(IBatchSetupLayout *layout) { m_layout = layout; }
    // Hides or shows the name label, field and button.
    void SetNameVisible(bool visible);

    QLabel *lblPresName = nullptr;
    QLineEdit *edtPresName = nullptr;
    QToolButton *btnPresName = nullptr;

protected:
    void LoadControls() override;

private:
    void ChooseFile();

    IBatchSetupLayout *m_layout = nullptr;
};

class TPowerPointConvertForm : public QDialog
{
    Q_OBJECT

public:
    explicit TPowerPointConvertForm(QWidget *parent = nullptr);

    void SetLayout(IBatchSetupLayout *layout);
    // Copies the record into the dialog's own, which the frame then edits.
    void Setsettings(const TPptConvertSettings &settings);
    const TPptConvertSettings &settings() const { return m_settings; }
    void SetminPage(int page);
    void SetmaxPage(int page);
    // True: options mode (no name, "OK"); false changes nothing.
    void SetpropertiesMode(bool on);

    // Modal; true when closed with Save (OK).
    bool Execute();

    TfrmPowerPointConvert *frame() const { return m_frame; }
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void btnSaveClick();
    // The replace question and the check that the old file may be replaced.
    bool MayReplace();

    TPptConvertSettings m_settings;
    TfrmPowerPointConvert *m_frame = nullptr;
    bool m_canClose = false;
    bool m_propertiesMode = false;
};
