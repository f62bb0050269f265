#pragma once

// The dialogs that build tokens in the text box editor: the data-file box's keyword token
// ("Insert Keyword") and the seven dialogs of the plot-bound boxes. Each is modal, shows OK and
// Cancel, and gives the token built from its answers (Token()). Keywords and file names are
// shown as plain text. InstallTextBoxDialogs puts them, the keyword chooser and the drop
// prompt in place for the models at start-up.

#include "pageobjects/plot_rich_core_form.h"

#include <QDialog>
#include <QList>
#include <functional>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QToolButton;
class Tcoreform;
class Tfcs;
class TGateFormulaCombo;
class TPlot1DFcsCoreForm;
class TPlot2dFcsCoreForm;

// Picks one keyword of a file (the keyword dialog with single selection); false on Cancel.
using TKeywordChooser = std::function<bool(const Tfcs &fcs, const QString &keywordDir, QString &keyword)>;
// The chooser the dialogs' keyword buttons open; the keyword dialog by default.
void SetTokenKeywordChooser(TKeywordChooser chooser);
TKeywordChooser TokenKeywordChooser();

// The base of the token dialogs: rows of labelled fields above OK and Cancel.
class TTokenDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TTokenDialog(const QString &caption, QWidget *parent = nullptr);
    // True for OK.
    bool Execute();
    virtual QString Token() const = 0;

protected:
    void AddRow(const QString &label, QWidget *field);
    // A line edit with a button that opens the keyword chooser on the file chosen().
    QWidget *KeywordEdit(std::function<const Tfcs *()> chosen);
    QLineEdit *m_keyword = nullptr;
    QToolButton *m_keywordButton = nullptr;
    QString m_keywordDir;

private:
    QFormLayout *m_rows;
};

// "Insert Keyword": one of the data-file box's loaded files and a keyword of it.
class TInsertRichEditKeywordForm : public TTokenDialog
{
    Q_OBJECT

public:
    TInsertRichEditKeywordForm(const QList<const Tfcs *> &files, const QString &keywordDir, QWidget *parent = nullptr);
    QComboBox *cmbWhichFcs() const { return m_files; }
    QLineEdit *edtKeyword() const { return m_keyword; }
    QToolButton *KeywordButton() const { return m_keywordButton; }
    // The chosen file's index in the list given.
    int Index() const;
    QString Keyword() const;
    // Only the position in the file list is the box's to fill in.
    QString Token() const override { return {}; }

private:
    QList<const Tfcs *> m_list;
    QComboBox *m_files;
};

// The overlays a dialog lists: position in the plot's overlay list (from 0) and caption.
struct TOverlayEntry
{
    int Position = 0;
    QString Caption;
    const Tfcs *Fcs = nullptr;
};

// "Select FCS Keyword  " and "Insert Gate Formula Token": the data-file overlays as
// "#" n " " file " Parm " x (2D: " vs. " y). Not shown when there is none.
class TInsertOverlayFcsKeywordForm : public TTokenDialog
{
    Q_OBJECT

public:
    explicit TInsertOverlayFcsKeywordForm(Tcoreform *plot, QWidget *parent = nullptr);
    QComboBox *cmbOverlay() const { return m_overlay; }
    QLineEdit *edtKeyword() const { return m_keyword; }
    QToolButton *KeywordButton() const { return m_keywordButton; }
    bool HasOverlays() const { return !m_entries.isEmpty(); }
    QString Token() const override;

private:
    QList<TOverlayEntry> m_entries;
    QComboBox *m_overlay;
};

class TInsertGateFormulaForm : public TTokenDialog
{
    Q_OBJECT

public:
    explicit TInsertGateFormulaForm(Tcoreform *plot, QWidget *parent = nullptr);
    QComboBox *cmbOverlay() const { return m_overlay; }
    QCheckBox *chkExpandAlias() const { return m_expand; }
    bool HasOverlays() const { return !m_entries.isEmpty(); }
    QString Token() const override;

private:
    QList<TOverlayEntry> m_entries;
    QComboBox *m_overlay;
    QCheckBox *m_expand;
};

// "Select a marker": raises "Cannot execute tSelectMarkerForm when forPlot=nil" without a plot.
class TSelectMarkerForm : public TTokenDialog
{
    Q_OBJECT

public:
    explicit TSelectMarkerForm(TPlot1DFcsCoreForm *plot, QWidget *parent = nullptr);
    QComboBox *cmbMarkers() const { return m_markers; }
    QComboBox *cmbMarkerColor() const { return m_colour; }
    QString Token() const override;

private:
    QList<int32_t> m_numbers;
    QComboBox *m_markers;
    QComboBox *m_colour;
};

// "Insert Overlay Statistic": raises "Cannot execute TInsertOverlayStatForm if forPlot is nil".
class TInsertOverlayStatForm : public TTokenDialog
{
    Q_OBJECT

public:
    explicit TInsertOverlayStatForm(TPlot1DFcsCoreForm *plot, QWidget *parent = nullptr);
    QComboBox *cmbOverlay() const { return m_overlay; }
    QComboBox *cmbMarker() const { return m_marker; }
    QComboBox *cmbStatistic() const { return m_statistic; }
    QString Token() const override;
    // The 1D statistics offered, by title, in order.
    static QStringList StatisticTitles();

private:
    QList<int32_t> m_numbers; // -1 for "None"
    QComboBox *m_overlay;
    QComboBox *m_marker;
    QComboBox *m_statistic;
};

// "Insert Region Token": raises "Cannot execute TInsertRegionTokenForm before assigning a gate
// manager" without the layout's gate manager.
class TInsertRegionTokenForm : public TTokenDialog
{
    Q_OBJECT

public:
    explicit TInsertRegionTokenForm(Tcoreform *plot, QWidget *parent = nullptr);
    QComboBox *cmbRegion() const { return m_region; }
    QComboBox *cmbAttribute() const { return m_attribute; }
    QCheckBox *chkRegionColor() const { return m_colour; }
    QString Token() const override;

private:
    QList<int32_t> m_numbers;
    QComboBox *m_region;
    QComboBox *m_attribute;
    QCheckBox *m_colour;
};

// "Insert quadrant statistic " and "Insert Region Statistic": raise "Cannnot execute
// TInsert2DStatTokenForm when forplot is nil" without a plot.
class TInsert2DStatTokenForm : public TTokenDialog
{
    Q_OBJECT

public:
    TInsert2DStatTokenForm(const QString &caption, TPlot2dFcsCoreForm *plot, QWidget *parent);
    QComboBox *cmbOverlay() const { return m_overlay; }
    QComboBox *cmbStatistic() const { return m_statistic; }
    QCheckBox *chkOverlayColor() const { return m_colour; }
    // The 2D statistics offered, by title, in order.
    static QStringList StatisticTitles();

protected:
    // "<Overlay:" n ":Stat:" what ":" title ":" colour word ">".
    QString StatToken(const QString &what) const;
    void AddColourRow();
    TPlot2dFcsCoreForm *m_plot;

private:
    QComboBox *m_overlay;
    QComboBox *m_statistic;
    QCheckBox *m_colour = nullptr;
};

class TInsert2DQuadStatTokenForm : public TInsert2DStatTokenForm
{
    Q_OBJECT

public:
    explicit TInsert2DQuadStatTokenForm(TPlot2dFcsCoreForm *plot, QWidget *parent = nullptr);
    QComboBox *cmbQuadrant() const { return m_quadrant; }
    QString Token() const override;

private:
    QComboBox *m_quadrant;
};

class TInsert2DRegionStatTokenForm : public TInsert2DStatTokenForm
{
    Q_OBJECT

public:
    explicit TInsert2DRegionStatTokenForm(TPlot2dFcsCoreForm *plot, QWidget *parent = nullptr);
    TGateFormulaCombo *cmbGateForm() const { return m_formula; }
    QString Token() const override;
    // Kept only with a formula the gate manager accepts.
    void accept() override;

private:
    TGateFormulaCombo *m_formula;
};

// The dialog of that kind for the plot, run modally; the token, or empty for Cancel. A guard
// of a dialog is shown as an error and inserts nothing.
QString RunPlotTokenDialog(TPlotTokenKind kind, Tcoreform *plot);

// Installs the keyword-token dialog of the data-file box, the plot boxes' token dialogs and the
// drop prompt of the plots and boxes.
void InstallTextBoxDialogs();
