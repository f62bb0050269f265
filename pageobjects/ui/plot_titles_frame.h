#pragma once

// The titles page of the plot format dialogs and the preferences: the head or the foot title
// of a TPlotOptionsBasic.

#include "pageobjects/ui/options_template_frame.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TColorCombo;
class TPlotOptionsBasic;
class TPlotTitleOptions;
class Tfcs;

class TfrmPlotOptionsTitlesBasic : public TfrmOptionsTemplate
{
    Q_OBJECT

public:
    explicit TfrmPlotOptionsTitlesBasic(QWidget *parent = nullptr);

    // Borrowed; loads the controls of the title picked.
    void SetOptions(TPlotOptionsBasic *options);
    void LoadControls() override;

    QComboBox *cmbTitle; // "Head", "Foot"
    QCheckBox *chkVisible, *chkBackVisible;
    QPlainTextEdit *memText;
    QPushButton *btnFont;
    TColorCombo *cmbBackColor, *cmbShadowColor;
    QComboBox *cmbAlignment;
    QLineEdit *edtShadowSize;

protected:
    TPlotTitleOptions *Title() const;
    void Store();

private:
    void FontClicked();

    TPlotOptionsBasic *m_options = nullptr;
};

// The titles page with "Insert Keyword": keyword names of the plot's first data file, or the
// pseudo-keyword of its file name, inserted at the cursor of the title text.
class TfrmPlotOptionsTitlesFcs : public TfrmPlotOptionsTitlesBasic
{
    Q_OBJECT

public:
    explicit TfrmPlotOptionsTitlesFcs(QWidget *parent = nullptr);

    // The data file whose keywords are offered (borrowed; nullptr for none).
    void SetFcs(const Tfcs *fcs) { m_fcs = fcs; }
    QString KeywordDir;

    void InsertFcsKeyword();
    void InsertFileName();

    QToolButton *btnInsertKeyword;

private:
    void InsertText(const QString &text);

    const Tfcs *m_fcs = nullptr;
};
