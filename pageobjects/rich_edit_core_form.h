#pragma once

// Base of every text box: formatted text in which tokens in angle brackets ("<Date>",
// "<Page>", the tokens of the data-file and plot-bound boxes) are replaced by values whenever
// the box is drawn.
//
// A box holds its text twice. The source document is what the user writes, tokens included,
// and the only text stored. The display copy is rebuilt from the source at every update with
// each token replaced by its value (plain text, in the character format of the token's first
// character); it is what is drawn. Drawing for a given page builds a copy of its own and
// leaves the screen's copy alone.
//
// Stored form: Tcoreform's stream, the published AllowPageTag, then the extra "RealRich": the
// source as UTF-8 HTML. Stored text is outside input: at most 16 MiB, read into a document
// that fetches no resource (no image, no style sheet) from anywhere.

#include "document/container_key.h"
#include "document/core_form.h"
#include "document/page_object_roles.h"
#include "platform/font.h"
#include "foundation/undo.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QLocale>
#include <QPointer>
#include <QSet>
#include <QTextDocument>

#include <functional>
#include <memory>


// A document that answers nothing for any resource it is asked for, so that text read from a
// file never reaches a file or the network. Every text of a box lives in one of these.
class TNoResourceTextDocument : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;
    // A copy of the document's text and formats, fetching nothing either.
    std::unique_ptr<TNoResourceTextDocument> Copy() const;
    // Told of every resource asked for (none by default).
    static std::function<void(const QUrl &)> &ResourceAsked();

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};

class TRichEditCoreForm : public Tcoreform, public ITextBoxSetup, public IReevaluateTokens
{
    Q_OBJECT

public:
    explicit TRichEditCoreForm(uint8_t classCode);
    ~TRichEditCoreForm() override;

    // The largest "RealRich" accepted from a stream.
    static constexpr qsizetype MaxStoredTextBytes = 16 * 1024 * 1024;

    // Whether "<Page>" is offered in the editor and evaluated.
    bool AllowPageTag = false;

    // ---- the two texts ------------------------------------------------------------------------
    QTextDocument &SourceDocument() { return *m_source; }
    const QTextDocument &SourceDocument() const { return *m_source; }
    // The screen's display copy (rebuilt at every update).
    const QTextDocument &DisplayDocument() const { return *m_display; }
    QString SourcePlainText() const;
    QString DisplayPlainText() const;

    QFont GetEditFont() const;
    void SetEditFont(const QFont &font);
    // Plain text, line by line, in the default font; then UpdateContents.
    void SetText(const QString &text);
    // The source as stored (UTF-8 HTML).
    QByteArray SourceBytes() const;
    // Loads the source from stored bytes, then UpdateContents. Refuses (returns false, changes
    // nothing) text above MaxStoredTextBytes.
    bool RestoreText(const QByteArray &bytes);
    // Re-evaluates the tokens and redraws.
    void Refresh() { UpdateContents(); }

    // ---- the layout's set-up of a new box, and the page change ----------------------------------
    void SetAllowPageTag(bool allow) override { AllowPageTag = allow; }
    void SetDefaultFont(const TFont &font) override { SetEditFont(font.ToQFont()); }
    // The master page's boxes show the number of the page now current.
    void SetReevaluateTokens(bool value) override
    {
        if (value)
            Refresh();
    }
    // The source text from another text box (formatting included); anything else raises
    // "Invalid assign to TRichEditCoreForm".
    void assign(const QObject &source) override;

    // Edits the source in the editor; an accepted edit records one "Text Change" item.
    void EditText();

    // Splits the first field off rest at separator (see the token evaluators).
    static void NextField(const QString &separator, QString &rest, QString &head, bool consume);

    // ---- environment ----------------------------------------------------------------------------
    // The clock and locale of the date and time tokens (system time and locale by default).
    using TClock = std::function<QDateTime()>;
    static void SetClock(TClock clock);
    static void SetTokenLocale(const QLocale &locale);
    static QLocale TokenLocale();
    // Where failed tokens are reported ("Error evaluating token:" + token). The default posts
    // the message to the notifier after the current event; tests install a direct one.
    using TTokenErrorReporter = std::function<void(const QString &message)>;
    static void SetTokenErrorReporter(TTokenErrorReporter reporter);

    // The editor: given the box, its source (to edit in place on OK) and whether the page token
    // may be inserted; returns whether the edit was accepted. Without one installed the editor
    // answers Cancel.
    using TEditorRunner = std::function<bool(TRichEditCoreForm &box)>;
    static void SetEditorRunner(TEditorRunner runner);

    // The token items the editor shows under "Tokens": caption, hint and what the item
    // inserts (an empty result inserts nothing). Subclasses add theirs to the base's.
    struct TTokenMenuItem
    {
        QString Caption;
        QString Hint;
        std::function<QString()> Insert; // empty for a submenu
        bool Enabled = true;
        QList<TTokenMenuItem> Children;
    };
    virtual QList<TTokenMenuItem> BuildTokenMenu();

    // ---- Tcoreform ------------------------------------------------------------------------
    QString GetObjectTypeName() const override { return QStringLiteral("Text Box"); }
    QString GetIdentifierText() const override { return QStringLiteral("Text Box"); }
    void Setzoom(int32_t percent) override;
    void RebuildContents() override;
    void ContaineeDblClick() override { EditText(); }
    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;
    void DefineProperties(TFiler &filer) override;

    // Builds a display copy of the source with every token replaced (one pass, left to right).
    std::unique_ptr<TNoResourceTextDocument> BuildDisplayCopy(TDrawParam drawParam);

protected:
    void DrawToMetafile(QPainter &painter, TDrawParam drawParam) override;
    // One token's value. result comes in as the token text and colour as the default font's
    // colour; a result equal to the token text leaves the token as written. May raise.
    virtual void EvaluateToken(const QString &token, TDrawParam drawParam, QString &result, QColor &colour);
    virtual void BeforeTokens() {}
    virtual void AfterTokens() {}
    // The number "<Page>" shows for the drawing, 0 for none.
    int32_t PageNumberFor(TDrawParam drawParam) const;
    // The colour plain text is drawn in.
    QColor DefaultTextColor() const;
    // Whether lines break at the box's width (boxes sized to their text keep to their lines).
    virtual bool WrapsLines() const { return true; }

private:
    void ReportTokenError(const QString &token);
    void SourceChanged();

    std::unique_ptr<TNoResourceTextDocument> m_source;
    std::unique_ptr<TNoResourceTextDocument> m_display;
    // Failed tokens already reported since the source last changed.
    QSet<QString> m_reported;
};

// "Text Change": the source of a text box as it was before an edit.
class tUndoRichEditTextChange : public TUndoableItem
{
public:
    explicit tUndoRichEditTextChange(TRichEditCoreForm &box);
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("tUndoRichEditTextChange"); }

private:
    // A box in a container of a layout is found again by its container's key, so that the
    // step still reaches it after the box was deleted and brought back by undo.
    QPointer<TRichEditCoreForm> m_box;
    IBaseLayout *m_layout = nullptr;
    tContainerKey m_key;
    QByteArray m_snapshot;
};
