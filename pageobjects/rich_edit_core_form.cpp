/*
 * Keeps a box's rich text in two documents: the source, with tokens such as "<Date>" as typed, and
 * a display copy in which they are replaced by their values. Editing, loading and undo change the
 * source; RebuildContents makes the display copy from it. Drawing uses that copy, or builds one of
 * its own when it is given a draw parameter. The clock, locale, error reporter and editor runner
 * are shared by all boxes and held in function-local statics.
 */
#include "pageobjects/rich_edit_core_form.h"

#include "document/container.h"
#include "document/image_core_object.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "foundation/layout_interfaces.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextOption>
#include <QTimer>
#include <QCoreApplication>
#include <QAbstractTextDocumentLayout>

namespace
{
// Created on first use, so it can be set during static initialisation too. While it is empty,
// EvaluateToken takes the system time.
TRichEditCoreForm::TClock &Clock()
{
    static TRichEditCoreForm::TClock clock;
    return clock;
}

std::optional<QLocale> &LocaleOverride()
{
    static std::optional<QLocale> locale;
    return locale;
}

TRichEditCoreForm::TTokenErrorReporter &ErrorReporter()
{
    static TRichEditCoreForm::TTokenErrorReporter reporter;
    return reporter;
}

TRichEditCoreForm::TEditorRunner &EditorRunner()
{
    static TRichEditCoreForm::TEditorRunner runner;
    return runner;
}

// Texts are laid out on a fixed device so that screen, offscreen, printer and PDF break
// lines alike.
QPaintDevice &LayoutDevice()
{
    // Only the resolution of this image matters, so one pixel is enough. It is static because the
    // document layouts keep a pointer to it.
    static QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    // Runs once, on the first call. 96 dots per inch over 0.0254 metres gives 3779.5, rounded to
    // 3780 dots per metre.
    static bool once = [] {
        device.setDotsPerMeterX(qRound(96 / 0.0254));
        device.setDotsPerMeterY(qRound(96 / 0.0254));
        return true;
    }();
    (void)once;
    return device;
}

// Each document that holds box text has to pass through here, or its margin and line breaks would
// differ from the others. The documents' own undo is off; tUndoRichEditTextChange keeps snapshots
// instead.
void PrepareDocument(QTextDocument &document)
{
    document.setDocumentMargin(2);
    document.documentLayout()->setPaintDevice(&LayoutDevice());
    document.setUndoRedoEnabled(false);
}
} // namespace

// Pictures and style sheets named in the HTML are not fetched: the empty result stands for a
// missing resource. The hook, if set, is only told the name.
QVariant TNoResourceTextDocument::loadResource(int, const QUrl &name)
{
    if (ResourceAsked())
        ResourceAsked()(name);
    return {};
}

std::function<void(const QUrl &)> &TNoResourceTextDocument::ResourceAsked()
{
    static std::function<void(const QUrl &)> asked;
    return asked;
}

std::unique_ptr<TNoResourceTextDocument> TNoResourceTextDocument::Copy() const
{
    // As QTextDocument::clone copies, into a document that fetches nothing (no HTML round trip).
    auto copy = std::make_unique<TNoResourceTextDocument>();
    PrepareDocument(*copy);
    copy->setDefaultFont(defaultFont());
    copy->setDefaultTextOption(defaultTextOption());
    if (!isEmpty())
        QTextCursor(copy.get()).insertFragment(QTextDocumentFragment(this));
    // The root frame's format is not part of the inserted fragment, so it is copied separately.
    copy->rootFrame()->setFrameFormat(rootFrame()->frameFormat());
    return copy;
}

// ---- the box ------------------------------------------------------------------------------

TRichEditCoreForm::TRichEditCoreForm(uint8_t classCode)
    : Tcoreform(classCode), m_source(std::make_unique<TNoResourceTextDocument>()),
      m_display(std::make_unique<TNoResourceTextDocument>())
{
    PrepareDocument(*m_source);
    PrepareDocument(*m_display);
    // A changed source may have its token errors reported afresh; see ReportTokenError.
    connect(m_source.get(), &QTextDocument::contentsChanged, this, [this] { m_reported.clear(); });
}

TRichEditCoreForm::~TRichEditCoreForm() = default;

QString TRichEditCoreForm::SourcePlainText() const
{
    return m_source->toPlainText();
}

QString TRichEditCoreForm::DisplayPlainText() const
{
    return m_display->toPlainText();
}

QFont TRichEditCoreForm::GetEditFont() const
{
    return m_source->defaultFont();
}

void TRichEditCoreForm::SetEditFont(const QFont &font)
{
    // Set on both documents, so the display copy has the new default font without being rebuilt.
    m_source->setDefaultFont(font);
    m_display->setDefaultFont(font);
}

void TRichEditCoreForm::SetText(const QString &text)
{
    m_source->setPlainText(text);
    UpdateContents();
}

// HTML in UTF-8, the form that RestoreText and the "RealRich" property read back.
QByteArray TRichEditCoreForm::SourceBytes() const
{
    return m_source->toHtml().toUtf8();
}

bool TRichEditCoreForm::RestoreText(const QByteArray &bytes)
{
    // Checked before the document is touched, so a refusal leaves the old text in place.
    if (bytes.size() > MaxStoredTextBytes)
        return false;
    m_source->setHtml(QString::fromUtf8(bytes));
    m_reported.clear();
    UpdateContents();
    return true;
}

void TRichEditCoreForm::assign(const QObject &source)
{
    const auto *other = qobject_cast<const TRichEditCoreForm *>(&source);
    if (!other)
        throw Exception(QStringLiteral("Invalid assign to TRichEditCoreForm"));
    // Only the source text is taken over; the display copy follows at the next RebuildContents.
    m_source->clear();
    m_source->setHtml(other->m_source->toHtml());
}

// Splits off the text before the first separator: with "," and the rest "a,b" the head is "a" and
// the rest becomes "b". Without a separator the head is all that is left and the rest ends up
// empty. When consume is false the rest is untouched, which allows a look ahead. Head and rest
// must be different strings.
void TRichEditCoreForm::NextField(const QString &separator, QString &rest, QString &head, bool consume)
{
    const qsizetype at = rest.indexOf(separator);
    if (at >= 0) {
        head = rest.left(at);
        if (consume)
            rest = rest.mid(at + separator.size());
    } else {
        head = rest;
        if (consume)
            rest.clear();
    }
}

void TRichEditCoreForm::SetClock(TClock clock)
{
    Clock() = std::move(clock);
}

void TRichEditCoreForm::SetTokenLocale(const QLocale &locale)
{
    LocaleOverride() = locale;
}

QLocale TRichEditCoreForm::TokenLocale()
{
    // The system locale is asked for on each call, so it is not frozen at the first use.
    return LocaleOverride() ? *LocaleOverride() : QLocale::system();
}

void TRichEditCoreForm::SetTokenErrorReporter(TTokenErrorReporter reporter)
{
    ErrorReporter() = std::move(reporter);
}

void TRichEditCoreForm::SetEditorRunner(TEditorRunner runner)
{
    EditorRunner() = std::move(runner);
}

QList<TRichEditCoreForm::TTokenMenuItem> TRichEditCoreForm::BuildTokenMenu()
{
    QList<TTokenMenuItem> items;
    items << TTokenMenuItem{QStringLiteral("Insert Date"), QStringLiteral("Insert Current Date"),
                            [] { return QStringLiteral("<Date>"); }};
    items << TTokenMenuItem{QStringLiteral("Insert Time"), QStringLiteral("Insert Current Time"),
                            [] { return QStringLiteral("<Time>"); }};
    // Offered only where the token has an effect: without AllowPageTag PageNumberFor returns 0 and
    // "<Page>" stays in the text as typed.
    if (AllowPageTag)
        items << TTokenMenuItem{QStringLiteral("Insert Page Number"), QStringLiteral("Insert Page Number"),
                                [] { return QStringLiteral("<Page>"); }};
    return items;
}

void TRichEditCoreForm::EditText()
{
    // Made before the editor runs, because its constructor takes the snapshot of the old text.
    auto undo = std::make_unique<tUndoRichEditTextChange>(*this);
    const TEditorRunner &runner = EditorRunner();
    // With no runner, or when the runner returns false, the item is dropped and no undo step is
    // recorded.
    if (!runner || !runner(*this))
        return;
    // Without a layout or an undo manager the edit still stands, but it cannot be undone.
    if (IBaseLayout *layout = GetNewChild())
        if (TUndoManager *manager = layout->GetUndoManager())
            manager->AddItem(std::move(undo));
    UpdateContents();
}

// ---- Tcoreform ----------------------------------------------------------------------------

void TRichEditCoreForm::Setzoom(int32_t percent)
{
    Tcoreform::Setzoom(percent);
    UpdateContents();
}

void TRichEditCoreForm::RebuildContents()
{
    Tcoreform::RebuildContents();
    // A null draw parameter means no particular page is being drawn.
    m_display = BuildDisplayCopy(nullptr);
}

void TRichEditCoreForm::WriteProperties(TWriter &writer)
{
    Tcoreform::WriteProperties(writer);
    writer.WriteBooleanProperty(QStringLiteral("AllowPageTag"), AllowPageTag);
}

bool TRichEditCoreForm::ReadProperty(const QString &name, TReader &reader)
{
    if (name == QLatin1String("AllowPageTag")) {
        AllowPageTag = reader.ReadBoolean();
        return true;
    }
    return Tcoreform::ReadProperty(name, reader);
}

void TRichEditCoreForm::DefineProperties(TFiler &filer)
{
    Tcoreform::DefineProperties(filer);
    filer.DefineBinaryProperty(
        QStringLiteral("RealRich"),
        [this](QIODevice &device) {
            // Tested before readAll, so an oversized text is not brought into memory. Unlike
            // RestoreText, which returns false, this ends the read with an exception.
            if (device.size() > MaxStoredTextBytes)
                throw EReadError(QStringLiteral("Text box text of %1 bytes is too large").arg(device.size()));
            m_source->setHtml(QString::fromUtf8(device.readAll()));
            m_reported.clear();
        },
        [this](QIODevice &device) { device.write(SourceBytes()); }, true);
}

// ---- the token pass -----------------------------------------------------------------------

QColor TRichEditCoreForm::DefaultTextColor() const
{
    return QColor(Qt::black);
}

// Works in three steps on a copy, leaving the source alone: find the tokens, evaluate each
// distinct one, then put the values in. "<Date> and <date>" gives two finds but one key, so both
// show the same value.
std::unique_ptr<TNoResourceTextDocument> TRichEditCoreForm::BuildDisplayCopy(TDrawParam drawParam)
{
    std::unique_ptr<TNoResourceTextDocument> display = m_source->Copy();
    BeforeTokens();

    // Each "<" up to the first ">" after it is a token; every distinct token (without regard
    // to case) is evaluated once, in source order. Values are inserted as plain text and never
    // scanned again, so a value holding a token cannot make the pass run on.
    struct TFound
    {
        qsizetype at;
        qsizetype length;
        QString key;
    };
    // Plain text matches the document character for character, so an index found here also serves
    // as a cursor position below.
    const QString text = display->toPlainText();
    QList<TFound> found;
    // In "At <Date>" c is 3 and d is 8, which gives length 6 and the key "<date>". In "1 < 2
    // <Page>" the token runs from the first "<", so it is " 2 <Page", a word that the base
    // EvaluateToken leaves alone.
    for (qsizetype c = text.indexOf(u'<'); c >= 0;) {
        const qsizetype d = text.indexOf(u'>', c + 1);
        // With no ">" left, no later "<" can be closed either.
        if (d < 0)
            break;
        found << TFound{c, d - c + 1, text.mid(c, d - c + 1).toCaseFolded()};
        c = text.indexOf(u'<', d + 1);
    }

    struct TValue
    {
        QString result;
        QColor colour;
        bool replace;
    };
    QHash<QString, TValue> values;
    const QColor defaultColour = DefaultTextColor();
    for (const TFound &f : found) {
        if (values.contains(f.key))
            continue;
        const QString token = text.mid(f.at + 1, f.length - 2);
        // Starts as the token itself, so an evaluator that does not know the word need not do
        // anything.
        QString result = token;
        QColor colour = defaultColour;
        try {
            EvaluateToken(token, drawParam, result, colour);
        } catch (const std::exception &) {
            ReportTokenError(token);
            result = token;
        }
        // An unchanged result means the token stays as typed, with its brackets, so an unknown
        // "<abc>" is still shown as "<abc>".
        values.insert(f.key, TValue{result, colour, result != token});
    }

    // From the last occurrence to the first, so that earlier positions stay valid.
    QTextCursor cursor(display.get());
    for (qsizetype i = found.size() - 1; i >= 0; --i) {
        const TFound &f = found[i];
        const TValue &value = values[f.key];
        if (!value.replace)
            continue;
        // Selects just the "<" to read its format, which the whole value then gets, even if the
        // rest of the token is styled differently.
        cursor.setPosition(int(f.at));
        cursor.setPosition(int(f.at + 1), QTextCursor::KeepAnchor);
        QTextCharFormat format = cursor.charFormat();
        cursor.setPosition(int(f.at));
        cursor.setPosition(int(f.at + f.length), QTextCursor::KeepAnchor);
        // Applied only when the evaluator picked a colour; otherwise the colour given to the token
        // in the text is kept.
        if (value.colour != defaultColour)
            format.setForeground(value.colour);
        cursor.insertText(value.result, format);
    }
    AfterTokens();
    return display;
}

// Handles the words every box knows, in any letter case. The colour is left unnamed because none
// of them changes it.
void TRichEditCoreForm::EvaluateToken(const QString &token, TDrawParam drawParam, QString &result, QColor &)
{
    const QString word = token.toLower();
    if (word == QLatin1String("date")) {
        const QDateTime now = Clock() ? Clock()() : QDateTime::currentDateTime();
        result = TokenLocale().toString(now.date(), QLocale::ShortFormat);
    } else if (word == QLatin1String("time")) {
        const QDateTime now = Clock() ? Clock()() : QDateTime::currentDateTime();
        result = TokenLocale().toString(now.time(), QLocale::LongFormat);
    } else if (word == QLatin1String("page")) {
        const int32_t number = PageNumberFor(drawParam);
        // Zero means that no page number applies, and the token then stays visible.
        if (number > 0)
            result = QString::number(number);
    }
}

// Page numbers start at 1, so the page at index 2 gives 3.
int32_t TRichEditCoreForm::PageNumberFor(TDrawParam drawParam) const
{
    if (!AllowPageTag)
        return 0;
    IBaseLayout *layout = GetNewChild();
    auto *onPage = dynamic_cast<IContainerWithSlide *>(GetContainer());
    if (!layout || !onPage)
        return 0;
    tslidemanager *pages = layout->GetSlideManager();
    tslide *page = onPage->GetParentSlide();
    if (!pages || !page)
        return 0;
    // A box on an ordinary page has that page's number. A box on the master slide shows on other
    // pages, so its number comes from the page being drawn or, when none is passed, from the
    // current one.
    if (page != pages->GetMasterSlide())
        return pages->IndexOfSlide(page) + 1;
    if (const auto *drawn = dynamic_cast<const tslide *>(drawParam))
        return pages->IndexOfSlide(drawn) + 1;
    return pages->GetCurrentSlideNum() + 1;
}

void TRichEditCoreForm::ReportTokenError(const QString &token)
{
    // Each build of a display copy evaluates the tokens again, so without this check one bad token
    // would raise its message at each redraw. The set is emptied when the source changes.
    if (m_reported.contains(token))
        return;
    m_reported.insert(token);
    const QString message = QStringLiteral("Error evaluating token:") + token;
    if (ErrorReporter()) {
        ErrorReporter()(message);
        return;
    }
    // Never from inside painting: after the current update.
    if (QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(),
                           [message] { Notifier().Error(QStringLiteral("Error"), message); });
    else
        Notifier().Error(QStringLiteral("Error"), message);
}

// ---- drawing ------------------------------------------------------------------------------

void TRichEditCoreForm::DrawToMetafile(QPainter &painter, TDrawParam drawParam)
{
    // The display copy is laid out for the drawing; a page's drawing lays out its own copy.
    std::unique_ptr<TNoResourceTextDocument> own;
    TNoResourceTextDocument *laid = m_display.get();
    // A page's drawing needs values for that page, such as its number on a master slide box. The
    // local pointer keeps the copy alive until the drawing is done.
    if (drawParam) {
        own = BuildDisplayCopy(drawParam);
        laid = own.get();
    }
    // At 150 percent a box 300 pixels wide is laid out 200 wide and then scaled by 1.5, so lines
    // break at the same words at any zoom, up to pixel rounding. A zoom of zero or less counts as
    // 100 percent.
    const double z = Getzoom() > 0 ? Getzoom() / 100.0 : 1.0;
    const double width = Width() / z, height = Height() / z;
    if (!WrapsLines()) {
        // Changes the copy being drawn, not the source, so the stored text keeps its own wrap
        // mode.
        QTextOption option = laid->defaultTextOption();
        option.setWrapMode(QTextOption::NoWrap);
        laid->setDefaultTextOption(option);
    }
    laid->setTextWidth(width);
    painter.save();
    // Set before scaling because it is in box pixels; the clip in the paint context below is in
    // layout units.
    painter.setClipRect(QRect(0, 0, Width(), Height()));
    painter.scale(z, z);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, 0, width, height);
    // The colour for text that has no foreground of its own.
    context.palette.setColor(QPalette::Text, DefaultTextColor());
    laid->documentLayout()->draw(&painter, context);
    painter.restore();
}

// ---- "Text Change" ------------------------------------------------------------------------

tUndoRichEditTextChange::tUndoRichEditTextChange(TRichEditCoreForm &box)
    : TUndoableItem(QStringLiteral("Text Change")), m_box(&box), m_snapshot(box.SourceBytes())
{
    // A box held by a TImageCoreObject is remembered by layout and container key. In other cases
    // m_layout stays null and Undo uses the box itself.
    IContainer *container = box.GetContainer();
    auto *held = container ? dynamic_cast<TImageCoreObject *>(container->GetContainerControl()) : nullptr;
    m_layout = held ? box.GetNewChild() : nullptr;
    if (m_layout)
        m_key = ContainerKeyOf(*held);
}

void tUndoRichEditTextChange::Undo()
{
    TRichEditCoreForm *box = m_box;
    // Looks the container up again, so the text goes to the box it holds now, even if that is not
    // the one the item was made for. If it now holds something else, the cast gives null and
    // nothing is restored.
    if (m_layout)
        if (TImageCoreObject *container = FindContainer(*m_layout, m_key))
            box = dynamic_cast<TRichEditCoreForm *>(container->Containee());
    if (box)
        box->RestoreText(m_snapshot);
}
