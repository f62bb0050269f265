#pragma once

// The question a drop of data files on a plot asks: replace the plot's files or add them as
// overlays, and whether to ask again.

#include "pageobjects/drop_prompt.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QRadioButton;

class TPromptDragActionForm : public QDialog
{
    Q_OBJECT

public:
    explicit TPromptDragActionForm(QWidget *parent = nullptr);

    void SetFirstItemText(const QString &text);
    void SetSecondItemText(const QString &text);
    // True for OK.
    bool ShowModal();
    bool FirstItemSelected() const;
    bool DontShowAgain() const;

    QRadioButton *FirstItem() const { return m_first; }
    QRadioButton *SecondItem() const { return m_second; }
    QCheckBox *DontShowBox() const { return m_dontShow; }

private:
    QLabel *m_label;
    QRadioButton *m_first;
    QRadioButton *m_second;
    QCheckBox *m_dontShow;
};

// The prompt the model asks (IDropActionPrompt), shown as a TPromptDragActionForm.
class TPromptDragActionAsker : public IDropActionPrompt
{
public:
    bool Ask(const QString &replaceText, const QString &addText, bool &replace, bool &dontAskAgain) override;
};
