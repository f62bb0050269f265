/*
 * Asks which plots to open by check boxes, each tied through a pointer to member to one bool of
 * m_options. AddBox makes the tie and stores the user's clicks in that bool, while TickFromOptions
 * copies the bools back to the boxes. Clicks are stored at once, so m_options keeps them after
 * Cancel too, and a caller has to go by the result of Execute.
 */
#include "document/ui/open_drop_plot_form.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Topendropplotform::Topendropplotform(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Open Plot"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Open Plots for:"), this));
    m_fileName = new QLabel(this);
    m_fileName->setObjectName(QStringLiteral("lblfname"));
    // The same width as kWidth in SetFileName, so a shortened name fits.
    m_fileName->setMinimumWidth(360);
    layout->addWidget(m_fileName);
    layout->addWidget(new QLabel(QStringLiteral("Choose Plot Type(s) to Open:"), this));

    auto *kinds = new QGridLayout;
    kinds->addWidget(AddBox(QStringLiteral("chkHist"), QStringLiteral("Histogram"), &TDropPlotOptions::openHist), 0, 0);
    kinds->addWidget(AddBox(QStringLiteral("chkDot"), QStringLiteral("Dot Plot"), &TDropPlotOptions::openDot), 1, 0);
    kinds->addWidget(AddBox(QStringLiteral("chkDensity"), QStringLiteral("Density Plot"), &TDropPlotOptions::openDensity),
                     2, 0);
    kinds->addWidget(AddBox(QStringLiteral("chkContour"), QStringLiteral("Contour Plot"), &TDropPlotOptions::openContour),
                     0, 1);
    kinds->addWidget(
        AddBox(QStringLiteral("chkColorDot"), QStringLiteral("Color Dot Plot"), &TDropPlotOptions::openColorDot), 1, 1);
    kinds->addWidget(AddBox(QStringLiteral("chkSurface"), QStringLiteral("Surface Plot"), &TDropPlotOptions::openSurface),
                     2, 1);
    layout->addLayout(kinds);
    m_applyAll = AddBox(QStringLiteral("chkApplyAll"), QStringLiteral("Apply to all"), &TDropPlotOptions::applyAll);
    // Stays disabled until SetSeveral allows it.
    m_applyAll->setEnabled(false);
    layout->addWidget(m_applyAll);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOk"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Ties the dialog to the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QCheckBox *Topendropplotform::AddBox(const QString &name, const QString &text, bool TDropPlotOptions::*option)
{
    auto *box = new QCheckBox(text, this);
    box->setObjectName(name);
    // Qt sends clicked for the user's action but not for setChecked, so TickFromOptions does not
    // write the options back.
    connect(box, &QCheckBox::clicked, this, [this, option](bool checked) { m_options.*option = checked; });
    m_boxes.append({box, option});
    return box;
}

void Topendropplotform::SetOptions(const TDropPlotOptions &options)
{
    m_options.Assign(options);
    TickFromOptions();
}

void Topendropplotform::SetSeveral(bool several)
{
    m_several = several;
    // Only the access changes; the tick and the applyAll option keep their values.
    m_applyAll->setEnabled(several);
}

void Topendropplotform::SetFileName(const QString &name)
{
    // A long path is cut in the middle, so that the dialog keeps its size; the whole name is
    // the label's tip.
    constexpr int kWidth = 360;
    m_fileName->setText(m_fileName->fontMetrics().elidedText(name, Qt::ElideMiddle, kWidth));
    m_fileName->setToolTip(name);
}

void Topendropplotform::TickFromOptions()
{
    for (const auto &[box, option] : m_boxes)
        box->setChecked(m_options.*option);
}

bool Topendropplotform::Execute()
{
    // Also covers a run without an earlier SetOptions, so that the boxes agree with the defaults
    // in m_options.
    TickFromOptions();
    return exec() == QDialog::Accepted;
}
