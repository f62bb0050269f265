/*
 * Runs the start-up question as a modal dialog around an embedded options frame. The frame writes
 * straight into m_options, a copy the form owns, so clicks inside the dialog leave the caller's
 * record alone. EditStartupOptionsInDialog ties it together: copy in, run, and copy back only
 * after OK.
 */
#include "shell/ui/startup_options_form.h"

#include "shell/ui/startup_options_frame.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TStartupOptionsForm::TStartupOptionsForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("StartupOptionsForm"));
    setWindowTitle(QStringLiteral("Welcome"));
    auto *layout = new QVBoxLayout(this);
    auto *question = new QLabel(QStringLiteral("What would you like to do?"), this);
    question->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(question);
    m_frame = new TfrmStartupOptions(this);
    layout->addWidget(m_frame);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOk"));
    m_buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(m_buttons);
    // A double-click on a recent layout chooses it and clicks OK.
    m_frame->OnRecentDoubleClicked = [this] { m_buttons->button(QDialogButtonBox::Ok)->click(); };
    // The frame stays disabled until a record is bound, so the form's own default record is bound
    // here already.
    m_frame->SetStartupOptions(&m_options);
    resize(420, sizeHint().height());
}

void TStartupOptionsForm::SetStartupOptions(const TStartupOptions &options)
{
    m_options.Assign(options);
    // Assign changed the record without the frame noticing; binding it again refills the controls
    // and corrects a choice that cannot be carried out.
    m_frame->SetStartupOptions(&m_options);
}

bool TStartupOptionsForm::Execute()
{
    return exec() == QDialog::Accepted;
}

bool EditStartupOptionsInDialog(QWidget *parent, TStartupOptions &options, const QString &caption)
{
    TStartupOptionsForm form(parent);
    form.setWindowTitle(caption);
    form.SetStartupOptions(options);
    if (!form.Execute())
        return false;
    // After Cancel this is not reached, so corrections made while loading stay out of the caller's
    // record too.
    options.Assign(form.StartupOptions());
    return true;
}
