/*
 * Edits the source of a text box as rich text in a modal dialog, with a format bar and a menu that
 * inserts tokens. The constructor loads the box's document and remembers the HTML the edit gives
 * back, which Changed later compares against. The box itself is untouched until Run sees the
 * dialog accepted and writes the new HTML into it. SaveAndExit, Escape and the close box are
 * different routes to accept or reject, and InstallTextBoxEditor registers a runner that makes a
 * new editor for each call.
 */
#include "pageobjects/ui/text_box_editor.h"

#include "platform/notify/notifier.h"

#include <QAction>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFontComboBox>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{
// Pastes rich text without its images and resources.
class TPlainResourceEdit : public QTextEdit
{
public:
    using QTextEdit::QTextEdit;

    // The text being edited fetches no image or style sheet from anywhere.
    QVariant loadResource(int, const QUrl &) override { return {}; }

protected:
    // A clipboard holding just an image offers neither format, so paste is refused.
    bool canInsertFromMimeData(const QMimeData *source) const override
    {
        return source->hasText() || source->hasHtml();
    }
    void insertFromMimeData(const QMimeData *source) override
    {
        if (source->hasHtml()) {
            // The detour through a document turns foreign markup into the HTML Qt itself writes,
            // so the pattern meets one uniform style of tag.
            QTextDocument scratch;
            scratch.setHtml(source->html());
            // Keep the formatted text, drop every image and object.
            QString text = scratch.toHtml();
            static const QRegularExpression images(QStringLiteral("<img[^>]*>"),
                                                   QRegularExpression::CaseInsensitiveOption);
            text.remove(images);
            textCursor().insertHtml(text);
        } else {
            // Plain text takes on the character format at the cursor.
            textCursor().insertText(source->text());
        }
    }
};
} // namespace

// The box is held by reference and must outlive the dialog.
TTextBoxEditor::TTextBoxEditor(TRichEditCoreForm &box, QWidget *parent) : QDialog(parent), m_box(box)
{
    setWindowTitle(QStringLiteral("Edit Text Box"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_menu = new QMenuBar(this);
    layout->setMenuBar(m_menu);
    m_file = m_menu->addMenu(QStringLiteral("&File"));
    QAction *saveExit = m_file->addAction(QStringLiteral("Save and Exit"));
    connect(saveExit, &QAction::triggered, this, &TTextBoxEditor::SaveAndExit);

    m_edit = new TPlainResourceEdit(this);
    // Text whose HTML names no font appears in the box's own edit font.
    m_edit->document()->setDefaultFont(box.GetEditFont());
    m_edit->setHtml(box.SourceDocument().toHtml());
    // Read back from the edit, not taken from the box: loading can rewrite the HTML, and comparing
    // with the box's version could report a change nobody made.
    m_startHtml = m_edit->toHtml();

    auto *bar = new QToolBar(this);
    auto *font = new QFontComboBox(bar);
    // Set before the signal is connected; otherwise opening the dialog would already apply a font
    // to the text. The size box below keeps the same order.
    font->setCurrentFont(box.GetEditFont());
    connect(font, &QFontComboBox::currentFontChanged, m_edit, [this](const QFont &f) { m_edit->setFontFamily(f.family()); });
    bar->addWidget(font);
    auto *size = new QSpinBox(bar);
    size->setRange(4, 200);
    // Stored fonts are sized in pixels; boxes are laid out at 96 pixels an inch.
    const QFont edit = box.GetEditFont();
    // pointSize() is -1 for a font sized in pixels. Such a font is converted: 16 pixels give 16 *
    // 72 / 96 = 12 points.
    const int points = edit.pointSize() > 0 ? edit.pointSize() : qRound(edit.pixelSize() * 72.0 / 96.0);
    size->setObjectName(QStringLiteral("cmbFontSize"));
    size->setValue(qMax(4, points));
    connect(size, &QSpinBox::valueChanged, m_edit, [this](int v) { m_edit->setFontPointSize(v); });
    bar->addWidget(size);
    QAction *bold = bar->addAction(QStringLiteral("B"));
    bold->setCheckable(true);
    bold->setStatusTip(QStringLiteral("Bold"));
    connect(bold, &QAction::toggled, m_edit, [this](bool on) { m_edit->setFontWeight(on ? QFont::Bold : QFont::Normal); });
    QAction *italic = bar->addAction(QStringLiteral("I"));
    italic->setCheckable(true);
    italic->setStatusTip(QStringLiteral("Italic"));
    connect(italic, &QAction::toggled, m_edit, &QTextEdit::setFontItalic);
    QAction *underline = bar->addAction(QStringLiteral("U"));
    underline->setCheckable(true);
    underline->setStatusTip(QStringLiteral("Underline"));
    connect(underline, &QAction::toggled, m_edit, &QTextEdit::setFontUnderline);
    QAction *colour = bar->addAction(QStringLiteral("Colour"));
    colour->setStatusTip(QStringLiteral("Text colour"));
    connect(colour, &QAction::triggered, this, [this] {
        const QColor c = QColorDialog::getColor(m_edit->textColor(), this);
        // A cancelled colour dialog returns an invalid colour, and the text keeps its own.
        if (c.isValid())
            m_edit->setTextColor(c);
    });
    for (const auto &[caption, alignment] : {std::pair{"Left", Qt::AlignLeft}, std::pair{"Center", Qt::AlignHCenter},
                                             std::pair{"Right", Qt::AlignRight}}) {
        QAction *a = bar->addAction(QString::fromLatin1(caption));
        a->setStatusTip(QStringLiteral("Align ") + QString::fromLatin1(caption));
        // A named copy for the lambda to capture: before C++20 a structured binding cannot be
        // captured, and the loop's pair is gone by the time of a click.
        const Qt::Alignment align = alignment;
        connect(a, &QAction::triggered, m_edit, [this, align] { m_edit->setAlignment(align); });
    }
    layout->addWidget(bar);
    layout->addWidget(m_edit, 1);
    m_status = new QStatusBar(this);
    layout->addWidget(m_status);

    m_tokens = m_menu->addMenu(QStringLiteral("Tokens"));
    m_tokens->setObjectName(QStringLiteral("mniToolMenu"));
    m_tokens->setStatusTip(QStringLiteral("Insert Tokens"));
    m_tokens->setToolTipsVisible(true);
    AddTokenItems(m_tokens, box.BuildTokenMenu());
    resize(560, 360);
}

// Calls itself for nested menus. An item with children becomes a submenu, and its own Insert is
// not used.
void TTextBoxEditor::AddTokenItems(QMenu *menu, const QList<TRichEditCoreForm::TTokenMenuItem> &items)
{
    for (const TRichEditCoreForm::TTokenMenuItem &item : items) {
        if (!item.Children.isEmpty()) {
            QMenu *sub = menu->addMenu(item.Caption);
            sub->setStatusTip(item.Hint);
            sub->setEnabled(item.Enabled);
            AddTokenItems(sub, item.Children);
            continue;
        }
        QAction *action = menu->addAction(item.Caption);
        action->setStatusTip(item.Hint);
        // An item without an inserter belongs to a dialog not offered here.
        action->setEnabled(item.Enabled && bool(item.Insert));
        // Copied into the lambda, because the item list may be gone when the action is triggered.
        const auto insert = item.Insert;
        if (insert)
            connect(action, &QAction::triggered, this, [this, insert] {
                const QString token = insert();
                // A token dialog that was cancelled yields an empty string; skipping it keeps
                // selected text from being replaced by nothing.
                if (!token.isEmpty())
                    m_edit->textCursor().insertText(token);
            });
    }
}

// Compares HTML, so a change of format counts as much as a change of words.
bool TTextBoxEditor::Changed() const
{
    return m_edit->toHtml() != m_startHtml;
}

// Blocks until the dialog closes. False means the box was not written to.
bool TTextBoxEditor::Run()
{
    if (exec() != QDialog::Accepted)
        return false;
    m_box.SourceDocument().setHtml(m_edit->toHtml());
    return true;
}

void TTextBoxEditor::SaveAndExit()
{
    if (!Changed()) {
        // With nothing changed, reject spares the box a rewrite and makes Run return false.
        reject();
        return;
    }
    switch (Notifier().Ask(QStringLiteral("Edit Text Box"), QStringLiteral("Save changes?"),
                           TQuerySaveButtons::YesNoCancel)) {
    case INotifier::Answer::Yes:
    case INotifier::Answer::YesToAll:
        accept();
        break;
    case INotifier::Answer::No:
        reject();
        break;
    // The dialog stays open with the edit intact.
    case INotifier::Answer::Cancel:
        break;
    }
}

void TTextBoxEditor::keyPressEvent(QKeyEvent *event)
{
    // QDialog itself answers Escape with reject, which would drop the edit, so the key is caught
    // first.
    if (event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TTextBoxEditor::closeEvent(QCloseEvent *event)
{
    // The close box keeps the edit, as Escape does.
    event->accept();
    // Replaces the base class handler, which would end in reject.
    done(QDialog::Accepted);
}

void InstallTextBoxEditor()
{
    TRichEditCoreForm::SetEditorRunner([](TRichEditCoreForm &box) {
        TTextBoxEditor editor(box);
        return editor.Run();
    });
}
