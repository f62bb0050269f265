/*
 * Builds the legend page and edits a borrowed legend record in place. Each control writes only its
 * own field, through Edit, which drops the write while Updating is set or no record is given and
 * otherwise announces the change. SetOptions takes the record and reloads, and LoadControls fills
 * the controls from it.
 */
#include "pageobjects/ui/plot_legend_frame.h"

#include "pageobjects/plotoptions/plot_legend_options.h"
#include "pageobjects/ui/font_chooser.h"
#include "platform/ui/color_combo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

namespace
{
// Has to keep the order of the captions added to cmbPosition, as the list index is used directly:
// picking "Top" gives index 2 and stores laTop. The clamp and the loop in LoadControls also count
// on four entries.
constexpr TLegendAlignment kPositions[] = {laLeft, laRight, laTop, laBottom};

QSpinBox *Spin(QWidget *parent, const char *name)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    // A stored value above 100 is shown as 100. The record keeps its own value until this very box
    // is changed, as the other controls do not write it.
    s->setRange(0, 100);
    return s;
}
} // namespace

TfrmPlotLegendOptionsBasic::TfrmPlotLegendOptionsBasic(QWidget *parent) : TfrmOptionsTemplate(parent)
{
    setObjectName(QStringLiteral("frmPlotLegendOptions"));
    chkVisible = new QCheckBox(QStringLiteral("Visible"), this);
    chkVisible->setObjectName(QStringLiteral("chkVisible"));
    btnFont = new QPushButton(QStringLiteral("Font..."), this);
    btnFont->setObjectName(QStringLiteral("btnFont"));
    btnFont->setAutoDefault(false);
    cmbPosition = new QComboBox(this);
    cmbPosition->setObjectName(QStringLiteral("cmbPosition"));
    cmbPosition->addItems({QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Top"), QStringLiteral("Bottom")});
    spnMargin = Spin(this, "spnMargin");
    spnTopPos = Spin(this, "spnTopPos");
    cmbBackColor = new TColorCombo(this);
    cmbBackColor->setObjectName(QStringLiteral("cmbBackColor"));
    spnShadowSize = Spin(this, "spnShadowSize");
    cmbShadowColor = new TColorCombo(this);
    cmbShadowColor->setObjectName(QStringLiteral("cmbShadowColor"));
    chkResizeChart = new QCheckBox(QStringLiteral("Resize chart to accomodate legend"), this);
    chkResizeChart->setObjectName(QStringLiteral("chkResizeChart"));

    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(chkVisible, btnFont);
    form->addRow(QStringLiteral("Position"), cmbPosition);
    form->addRow(QStringLiteral("Margin"), spnMargin);
    form->addRow(QStringLiteral("Top position %"), spnTopPos);
    form->addRow(QStringLiteral("Back color"), cmbBackColor);
    form->addRow(QStringLiteral("Shadow size"), spnShadowSize);
    form->addRow(QStringLiteral("Shadow color"), cmbShadowColor);
    form->addRow(chkResizeChart);

    // The inner lambdas capture by reference, which works because Edit runs them before it
    // returns.
    connect(chkVisible, &QCheckBox::clicked, this, [this](bool on) { Edit([&] { m_options->isVisible = on; }); });
    connect(chkResizeChart, &QCheckBox::clicked, this,
            [this](bool on) { Edit([&] { m_options->resizeChart = on; }); });
    connect(cmbPosition, &QComboBox::activated, this, [this](int i) {
        Edit([&] { m_options->position = kPositions[std::clamp(i, 0, 3)]; });
    });
    // valueChanged also fires when LoadControls calls setValue, so these boxes depend on the
    // Updating test in Edit; without it, merely loading the page would be announced as a change.
    connect(spnMargin, &QSpinBox::valueChanged, this, [this](int v) { Edit([&] { m_options->margin = v; }); });
    connect(spnTopPos, &QSpinBox::valueChanged, this, [this](int v) { Edit([&] { m_options->topPos = v; }); });
    connect(spnShadowSize, &QSpinBox::valueChanged, this,
            [this](int v) { Edit([&] { m_options->shadowSize = v; }); });
    connect(cmbBackColor, &TColorCombo::colorChosen, this,
            [this](int32_t c) { Edit([&] { m_options->backColor = c; }); });
    connect(cmbShadowColor, &TColorCombo::colorChosen, this,
            [this](int32_t c) { Edit([&] { m_options->shadowColor = c; }); });
    connect(btnFont, &QPushButton::clicked, this, [this] {
        // The change is announced whether or not the dialog was accepted.
        Edit([&] {
            // The chooser works on a copy, so the record's font is replaced only when the choice
            // is accepted.
            TFont font = m_options->font;
            if (ChooseFont(font, this))
                m_options->font = font;
        });
    });
}

// The one way from a control to the record. The null test comes before store, so the lambdas can
// use m_options without checking it, and DoChange comes after, so a listener finds the new value
// in place.
template <class F>
void TfrmPlotLegendOptionsBasic::Edit(F store)
{
    if (Updating || !m_options)
        return;
    store();
    DoChange();
}

// The pointer is kept, not the record's contents, so the record must stay alive as long as the
// page can edit it.
void TfrmPlotLegendOptionsBasic::SetOptions(TPlotLegendOptions *options)
{
    m_options = options;
    Reload();
}

void TfrmPlotLegendOptionsBasic::LoadControls()
{
    if (!m_options)
        return;
    chkVisible->setChecked(m_options->isVisible);
    // A stored position not in the table shows as "Left"; the record is not altered until the user
    // picks an entry.
    int position = 0;
    for (int i = 0; i < 4; ++i)
        if (kPositions[i] == m_options->position)
            position = i;
    cmbPosition->setCurrentIndex(position);
    spnMargin->setValue(m_options->margin);
    spnTopPos->setValue(m_options->topPos);
    cmbBackColor->SetColor(m_options->backColor);
    spnShadowSize->setValue(m_options->shadowSize);
    cmbShadowColor->SetColor(m_options->shadowColor);
    chkResizeChart->setChecked(m_options->resizeChart);
}
