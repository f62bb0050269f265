/*
 * Extends the background editor into a page that also edits the default font and size of a text
 * box record. The background and size editors are bound to parts of the same record, while the
 * font goes through a chooser. Changes from the three end in the one page callback.
 */
#include "shell/ui/text_box_main_options_frame.h"

#include "foundation/options/text_box_options.h"
#include "pageobjects/ui/font_chooser.h"
#include "shell/ui/default_size_frames.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TfrmTextBoxMainOptions::TfrmTextBoxMainOptions(QWidget *parent) : TBackroundEditBasic(parent)
{
    setObjectName(QStringLiteral("frmTextBoxMainOptions"));
    SetAllowTransparent(true);
    auto *grid = static_cast<QGridLayout *>(layout());
    // Read before anything is added, so the font row lands beneath the rows of the base class,
    // whose layout must be a grid.
    const int rows = grid->rowCount();
    m_size = new TfrmDefaultSizeOptions(this);
    grid->addWidget(m_size, 0, 3, 4, 1, Qt::AlignTop);
    grid->setColumnMinimumWidth(3, 180);
    m_lblFont = new QLabel(this);
    m_lblFont->setObjectName(QStringLiteral("lblFont"));
    m_btnFont = new QPushButton(QStringLiteral("Font ..."), this);
    m_btnFont->setObjectName(QStringLiteral("btnFont"));
    grid->addWidget(m_btnFont, rows, 0);
    grid->addWidget(m_lblFont, rows, 1, 1, 3);
    connect(m_btnFont, &QPushButton::clicked, this, &TfrmTextBoxMainOptions::btnFontClick);
    // The base class callback is taken over for forwarding. Both lambdas look at m_onPageChange
    // when they run, so SetOnPageChange may be called later or again.
    TBackroundEditBasic::SetOnChange([this](TBackroundEditBasic &) {
        if (m_onPageChange)
            m_onPageChange();
    });
    m_size->SetOnChange([this] {
        if (m_onPageChange)
            m_onPageChange();
    });
}

void TfrmTextBoxMainOptions::SetOnPageChange(std::function<void()> callback)
{
    m_onPageChange = std::move(callback);
}

void TfrmTextBoxMainOptions::SetTextBoxOptions(tTextBoxOptions *options)
{
    m_options = options;
    // The sub-editors receive pointers into the record, so it must outlive the binding; null
    // unbinds them as well.
    SetBackround(options ? &options->Backround : nullptr);
    m_size->SetDefaultSizeOptions(options ? &options->DefaultSize : nullptr);
    m_btnFont->setEnabled(options != nullptr);
    ShowFont();
}

QString TfrmTextBoxMainOptions::FontCaption(const QString &family, int pointSize)
{
    return family + QLatin1Char(' ') + QString::number(pointSize) + QStringLiteral("pt");
}

void TfrmTextBoxMainOptions::ShowFont()
{
    if (!m_options) {
        m_lblFont->clear();
        return;
    }
    const TFont &font = m_options->DefaultFont;
    m_lblFont->setText(FontCaption(font.Name, font.Size()));
    // The label doubles as a sample: a caption such as "Arial 10pt" is drawn in that font.
    m_lblFont->setFont(font.ToQFont());
}

void TfrmTextBoxMainOptions::btnFontClick()
{
    if (!m_options)
        return;
    // The chooser works on a copy, so cancelling leaves the record as it was.
    TFont font = m_options->DefaultFont;
    if (!ChooseScalableFont(font, this))
        return;
    m_options->SetDefaultFont(font);
    ShowFont();
    if (m_onPageChange)
        m_onPageChange();
}
