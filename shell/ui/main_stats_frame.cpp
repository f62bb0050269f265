/*
 * Builds the statistics page in two stages. The constructor makes the controls that last as long
 * as the page, and SetUserOptions binds an options record and makes the two option pages that work
 * on its statistics records. Edits go into the bound record and are reported through one change
 * callback.
 */
#include "shell/ui/main_stats_frame.h"

#include "pageobjects/ui/font_chooser.h"
#include "pageobjects/useroptions/user_options.h"
#include "shell/ui/default_size_frames.h"
#include "shell/ui/option_form.h"
#include "shell/ui/option_page_slot.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmMainStats::TfrmMainStats(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMainStats"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(3);
    m_size2D = new TfrmAutosizeOptions(this);
    m_size2D->setObjectName(QStringLiteral("frmSize2D"));
    m_size2D->SetCaption(QStringLiteral("2D Statistics Default Size"));
    m_size1D = new TfrmAutosizeOptions(this);
    m_size1D->setObjectName(QStringLiteral("frmSize1D"));
    m_size1D->SetCaption(QStringLiteral("Histogram Statistics Default Size"));
    grid->addWidget(m_size2D, 1, 0, Qt::AlignTop | Qt::AlignLeft);
    grid->addWidget(m_size1D, 1, 1, Qt::AlignTop | Qt::AlignLeft);
    m_chkCopyStatsHeader = new QCheckBox(QStringLiteral("When copying stats to clipboard, include column headings"), this);
    m_chkCopyStatsHeader->setObjectName(QStringLiteral("chkCopyStatsHeader"));
    grid->addWidget(m_chkCopyStatsHeader, 2, 0, 1, 2);
    m_btnStatFont = new QPushButton(QStringLiteral("Stat Font"), this);
    m_btnStatFont->setObjectName(QStringLiteral("btnStatFont"));
    grid->addWidget(m_btnStatFont, 3, 0, Qt::AlignLeft);
    grid->setRowStretch(4, 1);
    m_size2D->SetOnChange([this] { DoChange(); });
    m_size1D->SetOnChange([this] { DoChange(); });
    connect(m_chkCopyStatsHeader, &QCheckBox::clicked, this, [this](bool checked) {
        if (m_loading || !m_options)
            return;
        m_options->copystatsheader = checked;
        DoChange();
    });
    connect(m_btnStatFont, &QPushButton::clicked, this, &TfrmMainStats::btnStatFontClick);
}

void TfrmMainStats::SetUserOptions(TUserOptions *options)
{
    m_options = options;
    // The two option pages were made over the records of the earlier binding, so they go before
    // the new one is set up. On the first call both pointers are null and the deletes do nothing.
    delete m_frame2D;
    delete m_frame1D;
    m_frame2D = m_frame1D = nullptr;
    m_size2D->SetDefaultSizeOptions(options ? &options->twoDStatsOptions.DefaultSize : nullptr);
    m_size1D->SetDefaultSizeOptions(options ? &options->histStatsOptions.DefaultSize : nullptr);
    m_chkCopyStatsHeader->setEnabled(options != nullptr);
    m_btnStatFont->setEnabled(options != nullptr);
    if (!options)
        return;
    // The cast holds because the constructor installs a QGridLayout. It left row 0 empty for these
    // two pages.
    auto *grid = static_cast<QGridLayout *>(layout());
    const auto change = [this] { DoChange(); };
    m_frame2D = MakeOptionPage(Toptionform::MakeStats2DPage, this, &options->twoDStatsOptions, change);
    m_frame1D = MakeOptionPage(Toptionform::MakeStats1DPage, this, &options->histStatsOptions, change);
    grid->addWidget(m_frame2D, 0, 0, Qt::AlignTop | Qt::AlignLeft);
    grid->addWidget(m_frame1D, 0, 1, Qt::AlignTop | Qt::AlignLeft);
    m_loading = true;
    m_chkCopyStatsHeader->setChecked(options->copystatsheader);
    m_loading = false;
}

void TfrmMainStats::btnStatFontClick()
{
    if (!m_options)
        return;
    // The chooser works on a copy, so a cancelled choice leaves the stored font alone and reports
    // no change.
    TFont font = m_options->DisplayStatsOptions.statFont;
    if (!ChooseScalableFont(font, this))
        return;
    m_options->DisplayStatsOptions.SetstatFont(font);
    DoChange();
}

void TfrmMainStats::DoChange()
{
    // The callback is optional; without one, edits still reach the record.
    if (m_onChange)
        m_onChange();
}
