/*
 * Wraps the options frame in a modal dialog that works on its own m_options, so the caller's
 * object is untouched. Cancel does not restore m_options; a caller should take Options() only
 * after Execute returned true.
 */
#include "batch/ui/layout_save_options_form.h"

#include "document/ui/layout_save_options_frame.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TLayoutSaveOptionsForm::TLayoutSaveOptionsForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Save Layout Options"));
    m_options.SetDefaults();
    auto *outer = new QVBoxLayout(this);
    m_frame = new TFrmLayoutSaveOptions(this);
    m_frame->setObjectName(QStringLiteral("FrmLayoutSaveOptions1"));
    outer->addWidget(m_frame);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setEnabled(false);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    outer->addLayout(buttons);

    m_frame->SetSaveLayoutOptions(&m_options);
    // The first change reported by the frame enables OK; changing a value back does not disable it
    // again.
    m_frame->SetOnChange([this] { btnOK->setEnabled(true); });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TLayoutSaveOptionsForm::SetOptions(const tSaveLayoutOptions &options)
{
    m_options.Assign(options);
    m_frame->SetSaveLayoutOptions(&m_options);
    // Comes last so that a change reported while the frame takes the new options does not leave OK
    // enabled.
    btnOK->setEnabled(false);
}

bool TLayoutSaveOptionsForm::Execute()
{
    return exec() == QDialog::Accepted;
}
