#pragma once

// The header of one data file in readable form: file facts, the descriptive keywords as
// edits and the parameters' keywords as a grid, with the full keyword dialog, copying and
// printing. The form edits its own copy of the keywords and writes no file; the caller
// takes the copy after OK.

#include "fcsdata/fcs_file.h"
#include "fcsdata/ui/keyword_printing.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

class THeaderForm : public QDialog
{
    Q_OBJECT

public:
    explicit THeaderForm(QWidget *parent = nullptr);
    ~THeaderForm() override;

    // Only keywords, with the parameter and event counts read from them.
    Tfcs Working;
    // The folder of the keyword explanations, handed to the keyword dialog.
    QString KeywordDir;
    // Whether the caption shows the file's folder too.
    bool ShowDirectories = false;

    void LoadFromFcs(const Tfcs &source);
    bool Execute() { return exec() == QDialog::Accepted; }
    bool Changed() const { return m_changed; }
    void SetPrinterProvider(TPrinterProvider provider) { m_printer = std::move(provider); }

    // What the form shows, for its callers and tests.
    QLineEdit *Edit(const QString &keyword) const;
    QString FactText(const QString &caption) const;
    QTableWidget *ParamGrid() const { return m_grid; }
    QComboBox *AmpChoice(int param) const;
    QPushButton *OkButton() const { return m_ok; }

    void AllKeywordsClicked();
    void CopyToClipboardClicked();
    void PrintClicked();

private:
    struct TEdit
    {
        QString keyword;
        QLineEdit *edit;
    };

    void BuildControls();
    void Fill();
    void BuildGrid(int params);
    void FillFacts();
    void MarkChanged();
    void EditChanged(const TEdit &edit);
    void CellChanged(QTableWidgetItem *item);
    void AmpChosen(int param, int index);
    static QString EditValue(const QLineEdit *edit);

    std::vector<TEdit> m_edits;
    std::vector<QComboBox *> m_amps; // one per parameter
    std::vector<std::pair<QString, QLabel *>> m_facts;
    QTableWidget *m_grid = nullptr;
    QPushButton *m_ok = nullptr;
    TPrinterProvider m_printer;
    bool m_loading = false;
    bool m_changed = false;
};
