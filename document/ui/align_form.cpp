/*
 * Builds a modal dialog with two sets of radio buttons, one across and one down, and keeps each
 * set's choice in a byte of the dialog. The constructor has MakeGroup build each set and bind it
 * to its byte, so a click stores the choice at once. Execute only tells how the dialog was closed;
 * the caller reads the choices after it returns true.
 */
#include "document/ui/align_form.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

TAlignFormDlg::TAlignFormDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TAlignFormDlg"));
    setWindowTitle(QStringLiteral("Alignment"));
    QWidget *across = nullptr;
    QWidget *down = nullptr;
    m_horizontalGroup =
        MakeGroup(QStringLiteral("Horizontal"),
                  {QStringLiteral("No Change"), QStringLiteral("Left Sides"), QStringLiteral("Centers"),
                   QStringLiteral("Right Sides"), QStringLiteral("Widths")},
                  m_horizontal, across);
    m_verticalGroup = MakeGroup(QStringLiteral("Vertical"),
                                {QStringLiteral("No Change"), QStringLiteral("Tops"), QStringLiteral("Centers"),
                                 QStringLiteral("Bottoms"), QStringLiteral("Heights")},
                                m_vertical, down);
    auto *groups = new QHBoxLayout;
    groups->addWidget(across);
    groups->addWidget(down);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *box = new QVBoxLayout(this);
    box->addLayout(groups);
    box->addWidget(buttons);
}

QButtonGroup *TAlignFormDlg::MakeGroup(const QString &title, const QStringList &options, uint8_t &choice,
                                       QWidget *&box)
{
    auto *frame = new QGroupBox(title, this);
    auto *column = new QVBoxLayout(frame);
    auto *group = new QButtonGroup(frame);
    for (int i = 0; i < options.size(); ++i) {
        auto *button = new QRadioButton(options[i], frame);
        group->addButton(button, i);
        column->addWidget(button);
    }
    // This emits no idClicked, so the button shown and the byte agree at the start only because
    // the byte's initial value is 0 too.
    group->button(0)->setChecked(true);
    // The byte is captured by reference, so it must live as long as the dialog, as its members do.
    // A click on "Centers", id 2, stores 2.
    connect(group, &QButtonGroup::idClicked, this, [&choice](int id) { choice = uint8_t(id); });
    box = frame;
    return group;
}

bool TAlignFormDlg::Execute()
{
    return exec() == QDialog::Accepted;
}
