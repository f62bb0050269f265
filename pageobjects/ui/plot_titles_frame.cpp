/*
 * Edits the head or foot title of a plot's options directly in the borrowed record. Title picks
 * the record's title from the combo box, LoadControls copies it into the controls, and Store
 * writes the controls back on a user's edit and announces it with DoChange. The font goes its own
 * way through a chooser. The derived page adds keyword insertion, which works by changing the text
 * box and so reaches the record through the same Store.
 */
#include "pageobjects/ui/plot_titles_frame.h"

#include "pageobjects/plotoptions/plot_options_basic.h"
#include "pageobjects/ui/font_chooser.h"
#include "pageobjects/ui/keyword_chooser.h"
#include "platform/ui/color_combo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// Index of the alignment list: "Left", "Center", "Right".
int AlignmentIndex(TAlignment a)
{
    switch (a)
    {
    case taCenter: return 1;
    case taRightJustify: return 2;
    // Left alignment, and a value the list does not have, appear as "Left".
    default: return 0;
    }
}

TAlignment AlignmentAt(int index)
{
    // The reverse of AlignmentIndex; an index of -1 or any other unknown one becomes left
    // alignment.
    return index == 1 ? taCenter : index == 2 ? taRightJustify : taLeftJustify;
}
} // namespace

TfrmPlotOptionsTitlesBasic::TfrmPlotOptionsTitlesBasic(QWidget *parent) : TfrmOptionsTemplate(parent)
{
    setObjectName(QStringLiteral("frmPlotOptionsTitles"));
    cmbTitle = new QComboBox(this);
    cmbTitle->setObjectName(QStringLiteral("cmbTitle"));
    cmbTitle->addItems({QStringLiteral("Head"), QStringLiteral("Foot")});
    chkVisible = new QCheckBox(QStringLiteral("Visible"), this);
    chkVisible->setObjectName(QStringLiteral("chkVisible"));
    memText = new QPlainTextEdit(this);
    memText->setObjectName(QStringLiteral("memText"));
    memText->setFixedHeight(70);
    btnFont = new QPushButton(QStringLiteral("Font..."), this);
    btnFont->setObjectName(QStringLiteral("btnFont"));
    btnFont->setAutoDefault(false);
    cmbBackColor = new TColorCombo(this);
    cmbBackColor->setObjectName(QStringLiteral("cmbBackColor"));
    chkBackVisible = new QCheckBox(QStringLiteral("Background visible"), this);
    chkBackVisible->setObjectName(QStringLiteral("chkBackVisible"));
    cmbAlignment = new QComboBox(this);
    cmbAlignment->setObjectName(QStringLiteral("cmbAlignment"));
    cmbAlignment->addItems({QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")});
    edtShadowSize = new QLineEdit(this);
    edtShadowSize->setObjectName(QStringLiteral("edtShadowSize"));
    cmbShadowColor = new TColorCombo(this);
    cmbShadowColor->setObjectName(QStringLiteral("cmbShadowColor"));

    auto *top = new QHBoxLayout;
    top->addWidget(cmbTitle);
    top->addWidget(chkVisible);
    top->addStretch(1);
    top->addWidget(btnFont);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Text"), memText);
    form->addRow(QStringLiteral("Background color"), cmbBackColor);
    form->addRow(QString(), chkBackVisible);
    form->addRow(QStringLiteral("Alignment"), cmbAlignment);
    form->addRow(QStringLiteral("Shadow Size"), edtShadowSize);
    form->addRow(QStringLiteral("Shadow Color"), cmbShadowColor);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(top);
    outer->addLayout(form);
    outer->addStretch(1);

    // Picking the other title is not an edit: it loads that title's values and stores nothing.
    // Edits have already been stored as they were made.
    connect(cmbTitle, &QComboBox::activated, this, [this] { Reload(); });
    connect(chkVisible, &QCheckBox::clicked, this, &TfrmPlotOptionsTitlesBasic::Store);
    connect(chkBackVisible, &QCheckBox::clicked, this, &TfrmPlotOptionsTitlesBasic::Store);
    // Unlike the clicked, activated and textEdited signals used here, textChanged also fires when
    // LoadControls sets the text, so Store depends on the Updating test.
    connect(memText, &QPlainTextEdit::textChanged, this, &TfrmPlotOptionsTitlesBasic::Store);
    connect(cmbBackColor, &TColorCombo::colorChosen, this, &TfrmPlotOptionsTitlesBasic::Store);
    connect(cmbShadowColor, &TColorCombo::colorChosen, this, &TfrmPlotOptionsTitlesBasic::Store);
    connect(cmbAlignment, &QComboBox::activated, this, &TfrmPlotOptionsTitlesBasic::Store);
    connect(edtShadowSize, &QLineEdit::textEdited, this, &TfrmPlotOptionsTitlesBasic::Store);
    connect(btnFont, &QPushButton::clicked, this, &TfrmPlotOptionsTitlesBasic::FontClicked);
}

void TfrmPlotOptionsTitlesBasic::SetOptions(TPlotOptionsBasic *options)
{
    m_options = options;
    Reload();
}

TPlotTitleOptions *TfrmPlotOptionsTitlesBasic::Title() const
{
    if (!m_options)
        return nullptr;
    return cmbTitle->currentIndex() == 1 ? &m_options->footTitleOptions : &m_options->headTitleOptions;
}

void TfrmPlotOptionsTitlesBasic::LoadControls()
{
    const TPlotTitleOptions *t = Title();
    // Without options the page is disabled and its controls keep their old contents.
    setEnabled(t != nullptr);
    if (!t)
        return;
    chkVisible->setChecked(t->isVisible);
    memText->setPlainText(t->text.join(QLatin1Char('\n')));
    cmbBackColor->SetColor(t->BackroundColor);
    chkBackVisible->setChecked(t->isBackroundVisible);
    cmbAlignment->setCurrentIndex(AlignmentIndex(t->alignment));
    edtShadowSize->setText(QString::number(t->ShadowSize));
    cmbShadowColor->SetColor(t->ShadowColor);
}

void TfrmPlotOptionsTitlesBasic::Store()
{
    TPlotTitleOptions *t = Title();
    // During loading the text is set before the colours, alignment and shadow. Storing at that
    // moment would write the previous title's values for those controls into the newly picked
    // title.
    if (Updating || !t)
        return;
    t->isVisible = chkVisible->isChecked();
    const QString text = memText->toPlainText();
    // Splitting an empty string would give a list with one empty line, so an empty box is stored
    // as no lines. Other text survives the round trip: the lines "a" and "" load as "a" plus a
    // line break and split back into the same two.
    t->text = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    // With no colour in the combo box the stored one is kept; the shadow colour follows the same
    // rule.
    if (cmbBackColor->HasColor())
        t->BackroundColor = cmbBackColor->Color();
    t->isBackroundVisible = chkBackVisible->isChecked();
    t->alignment = AlignmentAt(cmbAlignment->currentIndex());
    bool ok = false;
    const int shadow = edtShadowSize->text().trimmed().toInt(&ok);
    // Half-typed input such as an empty field or a lone minus sign leaves the last stored size in
    // place, while the other fields are still written.
    if (ok)
        t->ShadowSize = shadow;
    if (cmbShadowColor->HasColor())
        t->ShadowColor = cmbShadowColor->Color();
    DoChange();
}

void TfrmPlotOptionsTitlesBasic::FontClicked()
{
    TPlotTitleOptions *t = Title();
    if (!t)
        return;
    // The chooser works on a copy, so a cancelled choice leaves the title's font untouched.
    TFont font = t->font;
    if (!ChooseFont(font, this))
        return;
    t->font = font;
    DoChange();
}

TfrmPlotOptionsTitlesFcs::TfrmPlotOptionsTitlesFcs(QWidget *parent) : TfrmPlotOptionsTitlesBasic(parent)
{
    btnInsertKeyword = new QToolButton(this);
    btnInsertKeyword->setObjectName(QStringLiteral("btnInsertKeyword"));
    btnInsertKeyword->setText(QStringLiteral("Insert Keyword"));
    btnInsertKeyword->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(btnInsertKeyword);
    QAction *keyword = menu->addAction(QStringLiteral("FCS Keyword"));
    keyword->setObjectName(QStringLiteral("mniFcsKeyword"));
    QAction *fileName = menu->addAction(QStringLiteral("File Name with Path"));
    fileName->setObjectName(QStringLiteral("mniFileNameWithPath"));
    btnInsertKeyword->setMenu(menu);
    connect(keyword, &QAction::triggered, this, &TfrmPlotOptionsTitlesFcs::InsertFcsKeyword);
    connect(fileName, &QAction::triggered, this, &TfrmPlotOptionsTitlesFcs::InsertFileName);
    // The base constructor has already built the layout with the top row at 0, the form at 1 and
    // the stretch at 2. Inserting at 2 puts the button below the form and above the stretch, so a
    // change to that order must be matched here.
    if (auto *outer = qobject_cast<QVBoxLayout *>(layout()))
    {
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(btnInsertKeyword);
        outer->insertLayout(2, row);
    }
}

void TfrmPlotOptionsTitlesFcs::InsertText(const QString &text)
{
    if (text.isEmpty())
        return;
    // Inserting replaces a selection if there is one, and the resulting textChanged signal stores
    // the title.
    memText->textCursor().insertText(text); // plain text: a keyword name never becomes markup
}

void TfrmPlotOptionsTitlesFcs::InsertFcsKeyword()
{
    TKeywordChoice choice;
    // Without a data file the chooser is still opened, with an empty file list.
    if (m_fcs)
        choice.files.push_back(m_fcs);
    choice.keywordDir = KeywordDir;
    choice.multiSelect = true;
    // Several chosen names are joined, for example "A, B"; an empty choice gives an empty string,
    // which InsertText ignores.
    InsertText(KeywordChooser().Choose(choice, this).join(QStringLiteral(", ")));
}

void TfrmPlotOptionsTitlesFcs::InsertFileName()
{
    // The name is inserted literally, not the file's actual path, so the title text holds a
    // placeholder.
    InsertText(QStringLiteral("$CYQL_FILENAME"));
}
