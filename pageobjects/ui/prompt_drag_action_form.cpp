/*
 * Asks whether dropped files replace a plot's overlays or are added to them. The asker builds a
 * form for one question, puts in the caller's wording, runs it modally and reads the answers from
 * the buttons after OK.
 */
#include "pageobjects/ui/prompt_drag_action_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

TPromptDragActionForm::TPromptDragActionForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select Drag and Drop Action"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    m_label = new QLabel(QStringLiteral("What would you like to do?"), this);
    layout->addWidget(m_label);
    auto *group = new QGroupBox(this);
    auto *groupLayout = new QVBoxLayout(group);
    m_first = new QRadioButton(QStringLiteral("replace the existing overlays on the plot"), group);
    m_second = new QRadioButton(QStringLiteral("add the files to the plot as new overlays"), group);
    // One choice is preset, so OK gives a definite answer even if the user touches nothing.
    m_first->setChecked(true);
    groupLayout->addWidget(m_first);
    groupLayout->addWidget(m_second);
    // The group makes the two buttons exclusive, which lets FirstItemSelected stand for the whole
    // answer: false means the second item.
    auto *buttons = new QButtonGroup(group);
    buttons->addButton(m_first);
    buttons->addButton(m_second);
    layout->addWidget(group);
    m_dontShow = new QCheckBox(QStringLiteral("Don't show this dialog again"), this);
    layout->addWidget(m_dontShow);
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
}

void TPromptDragActionForm::SetFirstItemText(const QString &text)
{
    m_first->setText(text);
}

void TPromptDragActionForm::SetSecondItemText(const QString &text)
{
    m_second->setText(text);
}

bool TPromptDragActionForm::ShowModal()
{
    return exec() == QDialog::Accepted;
}

bool TPromptDragActionForm::FirstItemSelected() const
{
    return m_first->isChecked();
}

bool TPromptDragActionForm::DontShowAgain() const
{
    return m_dontShow->isChecked();
}

bool TPromptDragActionAsker::Ask(const QString &replaceText, const QString &addText, bool &replace, bool &dontAskAgain)
{
    TPromptDragActionForm form;
    // An empty text keeps the form's built-in wording for that choice.
    if (!replaceText.isEmpty())
        form.SetFirstItemText(replaceText);
    if (!addText.isEmpty())
        form.SetSecondItemText(addText);
    // On Cancel both output arguments keep the caller's values, including a ticked "Don't show
    // this dialog again", so they may be read only after a true result.
    if (!form.ShowModal())
        return false;
    replace = form.FirstItemSelected();
    dontAskAgain = form.DontShowAgain();
    return true;
}
