// Text boxes: the token pass, drawing at a zoom, the stored form and hostile stored text, the
// editor's undo, and the data-file box's keyword tokens, stepping and drops.

#include "pageobjects/fcs_rich_edit_core_form.h"
#include "plot_fixture.h"
#include "support/recording_notifier.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>

#include <map>

namespace
{
// A box whose extra tokens come from a table; "boom" raises.
class TableTextBox : public TRichEditCoreForm
{
public:
    // No test shows this box on a page, so the flag is set here, before the first picture is asked
    // for.
    TableTextBox() : TRichEditCoreForm(ct_FcsRichEditCoreForm) { updateIfInvisible = true; }
    QString ClassName() const override { return QStringLiteral("TableTextBox"); }

    // Keyed by the token without its brackets and matched exactly, so "v" is found and "V" is not.
    // The pair holds the replacement text and its colour; a default QColor is invalid and means
    // "leave the colour alone".
    std::map<QString, std::pair<QString, QColor>> values;
    // Counts calls, not successes: it goes up before "boom" raises.
    int evaluations = 0;

protected:
    // Runs the inherited evaluation first, so built-in tokens such as Date keep working, and then
    // lets the table overrule it. A token absent from the table leaves with whatever the base
    // class put in result and colour.
    void EvaluateToken(const QString &token, TDrawParam drawParam, QString &result, QColor &colour) override
    {
        ++evaluations;
        TRichEditCoreForm::EvaluateToken(token, drawParam, result, colour);
        if (token == QLatin1String("boom"))
            throw Exception(QStringLiteral("no value"));
        const auto it = values.find(token);
        if (it != values.end()) {
            result = it->second.first;
            // An empty replacement text is still a value and is assigned above; only the colour
            // has a "not given" state.
            if (it->second.second.isValid())
                colour = it->second.second;
        }
    }
};

// Asks for the picture only to make the box run its token pass, throws the picture away and
// returns the text that was drawn. Reading DisplayPlainText without a draw first could give the
// result of an earlier source.
QString Shown(TRichEditCoreForm &box)
{
    QPicture picture;
    box.getMetafile(picture, nullptr);
    return box.DisplayPlainText();
}

// Reports go to a list instead of the notifier, and the clock stands still.
class TokenEnvironment
{
public:
    // The hooks are static and so shared by every box. The reporter captures this, which is why
    // the object has to stay alive for as long as boxes may report. The C locale pins the date
    // text: 9 March 2024 reads "9 Mar 2024" on any machine.
    TokenEnvironment()
    {
        TRichEditCoreForm::SetTokenErrorReporter([this](const QString &m) { reports << m; });
        TRichEditCoreForm::SetClock([] { return QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7)); });
        TRichEditCoreForm::SetTokenLocale(QLocale::c());
    }
    // Puts the static hooks back so that nothing points into this object afterwards. The editor
    // runner is cleared too, although the constructor does not set it: tests install their own and
    // rely on this.
    ~TokenEnvironment()
    {
        TRichEditCoreForm::SetTokenErrorReporter({});
        TRichEditCoreForm::SetClock({});
        TRichEditCoreForm::SetTokenLocale(QLocale::system());
        TRichEditCoreForm::SetEditorRunner({});
    }
    // One entry for each reported error, in the order they came.
    QStringList reports;
};

// Smallest rectangle around the pixels darker than mid-grey, so faint antialiased edges do not
// count. A blank image gives a null rectangle, because uniting a null QRect with another yields
// the other one.
QRect InkBounds(const QImage &image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// Replays the box's picture on a white image of the box's present size, giving tests pixels to
// look at. With zoom the caller has to set the bounds first, since Width and Height decide how
// much of the picture fits.
QImage Render(Tcoreform &box)
{
    QPicture picture;
    box.getMetafile(picture, nullptr);
    QImage image(box.Width(), box.Height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawPicture(0, 0, picture);
    return image;
}
} // namespace

// ---- the token pass ---------------------------------------------------------------------------

TEST(TextBoxTokens, PassTable)
{
    // One row: a label for failure messages, the text typed in, and the text expected after the
    // pass.
    struct Case
    {
        const char *name;
        QString source;
        QString shown;
    };
    // A token runs from a "<" to the next ">", and a further "<" in between belongs to it: "<a<b>
    // c" looks up "a<b" and shows "Z c". Replacement text is not scanned again, otherwise
    // "<self>", whose value is "<self> <self>", would never end. A value equal to the token's own
    // name counts as no value, so "<same>" keeps its brackets.
    const Case cases[] = {
        {"name case", "<DATE> <date> <DaTe>", "9 Mar 2024 9 Mar 2024 9 Mar 2024"},
        {"time", "at <Time>", "at " + QLocale::c().toString(QTime(14, 5, 7), QLocale::LongFormat)},
        {"unknown token stays", "a <Nope> b", "a <Nope> b"},
        {"empty value removes", "x<Empty>y", "xy"},
        {"two identical tokens", "<v> and <v>", "V and V"},
        {"second < before >", "<a<b> c", "Z c"},
        {"< without >", "p <v> q < r", "p V q < r"},
        {"value holding its own token", "<self>!", "<self> <self>!"},
        {"html-like value literal", "<html>", "<b>x</b>"},
        {"result equal to token keeps brackets", "<same>", "<same>"},
        {"page without AllowPageTag", "<Page>", "<Page>"},
    };
    // Environment and box are new for each row, so a report or cached value from one row cannot
    // influence the next.
    for (const Case &c : cases) {
        TokenEnvironment env;
        TableTextBox box;
        box.SetBounds(TRect::FromLTRB(0, 0, 300, 60));
        // "Empty" is present with no text, which removes the token, whereas "Nope" is absent from
        // the table and stays on show. "html" has markup as its value and must appear as plain
        // characters.
        box.values = {{QStringLiteral("Empty"), {QString(), {}}},
                      {QStringLiteral("v"), {QStringLiteral("V"), {}}},
                      {QStringLiteral("a<b"), {QStringLiteral("Z"), {}}},
                      {QStringLiteral("self"), {QStringLiteral("<self> <self>"), {}}},
                      {QStringLiteral("html"), {QStringLiteral("<b>x</b>"), {}}},
                      {QStringLiteral("same"), {QStringLiteral("same"), {}}}};
        box.SetText(c.source);
        EXPECT_EQ(Shown(box), c.shown) << c.name;
        // The pass writes to the displayed document only; the source keeps its tokens, ready to be
        // evaluated again.
        EXPECT_EQ(box.SourcePlainText(), c.source) << c.name;
        EXPECT_TRUE(env.reports.isEmpty()) << c.name;
    }
}

// The table has no entry for "V", so "<V>" can only show "V" by reusing the value found for "<v>".
// Four tokens in the text therefore cost two evaluations, and the one for "<w>" finds nothing and
// leaves the token as typed.
TEST(TextBoxTokens, EachDistinctTokenIsEvaluatedOnce)
{
    TokenEnvironment env;
    TableTextBox box;
    box.values = {{QStringLiteral("v"), {QStringLiteral("V"), {}}}};
    box.SetText(QStringLiteral("<v> <V> <v> <w>"));
    EXPECT_EQ(Shown(box), QStringLiteral("V V V <w>"));
    // "<v>" and "<V>" are one token; "<w>" is another.
    EXPECT_EQ(box.evaluations, 2);
}

// Replacing a token must take over the character format at its place, both inside a longer bold
// run and where the token has a colour of its own.
TEST(TextBoxTokens, FormattingAroundAndOfTheTokenIsKept)
{
    TokenEnvironment env;
    TableTextBox box;
    // "v" brings no colour, "red" brings one that differs from the default text colour, and
    // "black" brings the default itself.
    box.values = {{QStringLiteral("v"), {QStringLiteral("value"), {}}},
                  {QStringLiteral("red"), {QStringLiteral("R"), QColor(Qt::red)}},
                  {QStringLiteral("black"), {QStringLiteral("K"), QColor(Qt::black)}}};
    // The brackets are written as entities so that the HTML reader delivers them as characters; a
    // bare <v> would be taken for a tag and never reach the token pass.
    box.RestoreText(QByteArray("<p>A <b>bold &lt;v&gt; text</b> <span style=\"color:#0000ff\">&lt;black&gt;</span> "
                               "&lt;red&gt;</p>"));
    ASSERT_EQ(Shown(box), QStringLiteral("A bold value text K R"));
    const QTextDocument &shown = box.DisplayDocument();
    // A QTextCursor reports the format of the character before it, hence position + 1 to ask about
    // the character at position. The cursor constructor wants a non-const document, but the lambda
    // only reads through it.
    auto formatAt = [&](int position) {
        QTextCursor cursor(const_cast<QTextDocument *>(&shown));
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    };
    const QString text = box.DisplayPlainText();
    const int value = int(text.indexOf(QStringLiteral("value")));
    EXPECT_EQ(formatAt(value).fontWeight(), QFont::Bold);
    // "value" has five letters, so offset 4 is its last: the whole replacement is bold, not just
    // its start.
    EXPECT_EQ(formatAt(value + 4).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(int(text.indexOf(QStringLiteral(" text")))).fontWeight(), QFont::Bold);
    // The evaluator's colour only when it differs from the default's: the blue stays blue.
    EXPECT_EQ(formatAt(int(text.indexOf(u'K'))).foreground().color(), QColor(Qt::blue));
    // Red differs from the default, so here the evaluator's colour does reach the text.
    EXPECT_EQ(formatAt(int(text.indexOf(u'R'))).foreground().color(), QColor(Qt::red));
}

// One failing token must not stop the pass: the Date after it is still replaced. Both spellings of
// boom are a single token, so they give one report between them, worded with the first spelling.
TEST(TextBoxTokens, ARaisingEvaluatorIsReportedOnceAndKeepsTheToken)
{
    TokenEnvironment env;
    TableTextBox box;
    box.SetText(QStringLiteral("<boom> <Boom> and <Date>"));
    EXPECT_EQ(Shown(box), QStringLiteral("<boom> <Boom> and 9 Mar 2024"));
    // A fresh update of the same source meets the same failure again but must stay silent, or each
    // repaint would bring up another message.
    box.UpdateContents();
    Shown(box);
    EXPECT_EQ(env.reports, QStringList{QStringLiteral("Error evaluating token:boom")});
    // A changed source reports again.
    box.SetText(QStringLiteral("<boom>"));
    Shown(box);
    EXPECT_EQ(env.reports.size(), 2);
}

// The last argument decides whether the field is taken off rest. With true, "Overlay:1:..."
// becomes "Overlay" and "1:..."; with false the field is only looked at and rest stays whole.
// Without a separator the entire rest is the field, and taking it leaves rest empty.
TEST(TextBoxTokens, NextFieldSplitsAtTheFirstSeparator)
{
    QString rest = QStringLiteral("Overlay:1:Keyword:$P1N"), head;
    TRichEditCoreForm::NextField(QStringLiteral(":"), rest, head, true);
    EXPECT_EQ(head, QStringLiteral("Overlay"));
    EXPECT_EQ(rest, QStringLiteral("1:Keyword:$P1N"));
    TRichEditCoreForm::NextField(QStringLiteral(":"), rest, head, false);
    EXPECT_EQ(head, QStringLiteral("1"));
    EXPECT_EQ(rest, QStringLiteral("1:Keyword:$P1N"));
    rest = QStringLiteral("last");
    TRichEditCoreForm::NextField(QStringLiteral(":"), rest, head, true);
    EXPECT_EQ(head, QStringLiteral("last"));
    EXPECT_TRUE(rest.isEmpty());
}

// ---- drawing ----------------------------------------------------------------------------------

TEST(TextBoxDrawing, ZoomScalesThePictureAndTheText)
{
    TokenEnvironment env;
    TableTextBox box;
    // The size is set in pixels, not points, so the measured ink does not depend on the screen's
    // resolution.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(20);
    box.SetEditFont(font);
    box.SetText(QStringLiteral("Wide text HHH"));
    box.SetBounds(TRect::FromLTRB(0, 0, 200, 60));
    // The measure at 100 percent is the yardstick for the loop, so an empty one would make the
    // comparisons below meaningless.
    const QRect at100 = InkBounds(Render(box));
    ASSERT_FALSE(at100.isEmpty());

    for (const int zoom : {200, 50}) {
        box.Setzoom(zoom);
        // The bounds are scaled by hand along with the zoom: 200 by 60 becomes 400 by 120 at 200
        // percent and 100 by 30 at 50.
        box.SetBounds(TRect::FromLTRB(0, 0, 200 * zoom / 100, 60 * zoom / 100));
        QPicture picture;
        box.getMetafile(picture, nullptr);
        EXPECT_EQ(picture.boundingRect().size(), QSize(200 * zoom / 100, 60 * zoom / 100)) << zoom;
        const QRect ink = InkBounds(Render(box));
        const double f = zoom / 100.0;
        // Glyphs are fitted to whole pixels and do not scale exactly, so the allowance grows with
        // the zoom: 8 pixels at 200 percent, 3.5 at 50. The left edge gets a flat 2.
        EXPECT_NEAR(ink.width(), at100.width() * f, 3 * f + 2) << zoom;
        EXPECT_NEAR(ink.height(), at100.height() * f, 3 * f + 2) << zoom;
        EXPECT_NEAR(ink.left(), at100.left() * f, 2) << zoom;
    }
}

// ---- stored text --------------------------------------------------------------------------------

TEST(TextBoxStream, HostileStoredTextFetchesNothingAndOversizeIsRefused)
{
    TokenEnvironment env;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Image and style sheet really exist on disk, so a document that did fetch them would succeed
    // and show red.
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString png = dir.filePath(QStringLiteral("x.png"));
    ASSERT_TRUE(red.save(png));
    QFile css(dir.filePath(QStringLiteral("s.css")));
    ASSERT_TRUE(css.open(QIODevice::WriteOnly));
    css.write("p { color: red; }");
    css.close();

    // Collects the addresses the document asks for. The hook is static and refers to this local
    // list, so it has to be cleared before the function ends.
    QList<QUrl> asked;
    TNoResourceTextDocument::ResourceAsked() = [&asked](const QUrl &url) { asked << url; };
    TableTextBox box;
    box.SetBounds(TRect::FromLTRB(0, 0, 100, 100));
    const QString html = QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"%1\"></head><body><p>t<img "
                                        "src=\"%2\" width=40 height=40></p></body></html>")
                             .arg(QUrl::fromLocalFile(css.fileName()).toString(), QUrl::fromLocalFile(png).toString());
    // Text that points at outside resources is accepted as text; only the loading is refused.
    ASSERT_TRUE(box.RestoreText(html.toUtf8()));
    const QImage image = Render(box);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_NE(image.pixel(x, y), qRgb(255, 0, 0)) << x << "," << y;
    TNoResourceTextDocument::ResourceAsked() = {};
    // Without this check the test would also pass if the image tag had been dropped while reading.
    // The document has to have asked for the picture and been given nothing.
    EXPECT_TRUE(asked.contains(QUrl::fromLocalFile(png))) << asked.size();

    const QByteArray before = box.SourceBytes();
    // One byte over the limit is refused with false, and the box keeps the text it had.
    EXPECT_FALSE(box.RestoreText(QByteArray(TRichEditCoreForm::MaxStoredTextBytes + 1, 'a')));
    EXPECT_EQ(box.SourceBytes(), before);
}

TEST(TextBoxStream, OversizedRealRichFailsTheRead)
{
    TokenEnvironment env;
    TableTextBox box;
    box.SetText(QStringLiteral("big"));
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    // Starts from a valid stream and patches it, so that the text's size is the only thing wrong
    // with it.
    box.SaveToStream(buffer);
    QByteArray bytes = buffer.data();
    // Replace the stored text by one above the limit.
    const QByteArray html = box.SourceBytes();
    const qsizetype at = bytes.indexOf(html);
    // The four bytes in front of the text hold its length and must exist before they can be
    // overwritten; the check also covers a text that was not found, where at is -1.
    ASSERT_GT(at, 4);
    QByteArray big(TRichEditCoreForm::MaxStoredTextBytes + 1, 'a');
    const qint32 size = qint32(big.size());
    // Length and text are swapped together. With the old length left in place the reader would
    // take only the first few bytes and never meet the limit.
    bytes.replace(at - 4, 4 + html.size(), QByteArray(reinterpret_cast<const char *>(&size), 4) + big);
    TableTextBox other;
    other.SetText(QStringLiteral("kept"));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    // Unlike RestoreText, which answers false, reading a stream raises. The text set before must
    // survive that.
    EXPECT_ANY_THROW(other.LoadFromStream(in));
    EXPECT_EQ(other.SourcePlainText(), QStringLiteral("kept"));
}

// ---- editing ----------------------------------------------------------------------------------

class TextBoxFixture : public PlotFixture
{
protected:
    // Makes a box tied to the fixture's layout and options, then links the files in the order
    // given, which is also the order tokens number them in. EXPECT is used because ASSERT cannot
    // return from a function that has a result.
    std::unique_ptr<TFcsRichEditCoreForm> NewBox(const QStringList &fileNames = {})
    {
        auto box = std::make_unique<TFcsRichEditCoreForm>();
        box->SetNewChild(&layout);
        box->SetUserOptions(&user);
        box->updateIfInvisible = true;
        box->SetBounds(TRect::FromLTRB(0, 0, 300, 80));
        for (const QString &name : fileNames)
            EXPECT_TRUE(box->AddFile(name)) << name.toStdString();
        return box;
    }
    // Builds a three-digit extension for a single-digit n: Control(3) ends in "060909.003".
    static QString Control(int n) { return TestDataPath(QStringLiteral("fcs/controls/060909.00%1").arg(n)); }
    // As a member it covers the whole test and clears the hooks afterwards, including an editor
    // runner set in a test body.
    TokenEnvironment env;
};

TEST_F(TextBoxFixture, AnAcceptedEditRecordsOneTextChangeWhoseUndoRestoresTheText)
{
    auto box = NewBox();
    box->SetText(QStringLiteral("before"));
    const QByteArray stored = box->SourceBytes();
    // Takes the place of the editor window: it changes the source directly and answers true for
    // accepted or false for cancelled.
    TRichEditCoreForm::SetEditorRunner([](TRichEditCoreForm &b) {
        b.SourceDocument().setPlainText(QStringLiteral("after"));
        return true;
    });
    box->EditText();
    EXPECT_EQ(Shown(*box), QStringLiteral("after"));
    // ASSERT, because the caption and the Undo below need the step to exist.
    ASSERT_EQ(layout.undo.Count(), 1);
    EXPECT_EQ(layout.undo.GetUndoCaption(), QStringLiteral("Text Change"));
    layout.undo.Undo();
    EXPECT_EQ(box->SourceBytes(), stored);
    EXPECT_EQ(Shown(*box), QStringLiteral("before"));

    // A cancelled edit records nothing.
    TRichEditCoreForm::SetEditorRunner([](TRichEditCoreForm &) { return false; });
    box->EditText();
    // The first step left the list when it was undone, so zero shows that the cancelled edit added
    // none.
    EXPECT_EQ(layout.undo.Count(), 0);
}

TEST_F(TextBoxFixture, PageNumberIsOfferedOnlyWithAllowPageTag)
{
    auto box = NewBox();
    // Builds the menu anew on each call, since the captions depend on AllowPageTag at that moment.
    // The first check relies on a new data-file box having it switched on.
    auto captions = [&] {
        QStringList list;
        for (const auto &item : box->BuildTokenMenu())
            list << item.Caption;
        return list;
    };
    EXPECT_TRUE(captions().contains(QStringLiteral("Insert Page Number")));
    box->AllowPageTag = false;
    EXPECT_FALSE(captions().contains(QStringLiteral("Insert Page Number")));
    EXPECT_TRUE(captions().contains(QStringLiteral("Insert FCS Keyword")));
}

// ---- the data-file box -------------------------------------------------------------------------

TEST_F(TextBoxFixture, KeywordTokens)
{
    auto box = NewBox({Data1File(), ControlFile()});
    // Tokens count files from 1 while getFcs counts from 0, so "<FcsKeyword:2:...>" belongs to
    // getFcs(1).
    const QString fil2 = box->getFcs(1)->GetKeywordValue(QStringLiteral("$FIL"));
    const QString fil1 = box->getFcs(0)->GetKeywordValue(QStringLiteral("$FIL"));
    ASSERT_FALSE(fil2.isEmpty());
    struct Case
    {
        QString source, shown;
    };
    // The leading "$" may be left out, and neither the case of the token's name nor blanks around
    // the number matter. A key the file lacks gives an empty value, shown by "[]". A file number
    // beyond the two linked, one that is not a number, or a missing field leaves the token as
    // typed without a report.
    const Case cases[] = {
        {"<FcsKeyword:2:$FIL>", fil2},
        {"<FcsKeyword:2:FIL>", fil2},
        {"<FcsKeyword:3:$FIL>", "<FcsKeyword:3:$FIL>"},
        {"<fcskeyword: 1 :$FIL>", fil1},
        {"<FcsKeyword:1:$CYQL_FILENAME>", Data1File()},
        {"[<FcsKeyword:1:$NO_SUCH_KEY>]", "[]"},
        {"<FcsKeyword:x:$FIL>", "<FcsKeyword:x:$FIL>"},
        {"<FcsKeyword:1>", "<FcsKeyword:1>"},
    };
    for (const Case &c : cases) {
        box->SetText(c.source);
        EXPECT_EQ(Shown(*box), c.shown) << c.source.toStdString();
    }
    EXPECT_TRUE(env.reports.isEmpty());
    // Number 0 is kept out of the table because it does raise: the token stays, as in the other
    // bad rows, but an error is reported.
    box->SetText(QStringLiteral("<FcsKeyword:0:$FIL>"));
    EXPECT_EQ(Shown(*box), QStringLiteral("<FcsKeyword:0:$FIL>"));
    EXPECT_EQ(env.reports, QStringList{QStringLiteral("Error evaluating token:FcsKeyword:0:$FIL")});
}

TEST_F(TextBoxFixture, NextAndPreviousStopAtTheFolderEdges)
{
    // The five files in order; a box can step only if each of its files lands on an entry of this
    // list.
    QStringList folder;
    for (int n = 1; n <= 5; ++n)
        folder << Control(n);
    auto none = NewBox();
    EXPECT_FALSE(none->HasNextFiles(folder, 1, false));
    EXPECT_FALSE(none->HasPrevFiles(folder, 1, false));
    auto first = NewBox({Control(1)});
    EXPECT_TRUE(first->HasNextFiles(folder, 1, false));
    EXPECT_FALSE(first->HasPrevFiles(folder, 1, false));
    // Going back by 1 leads from files 5 and 3 to 4 and 2. Going back by 3 leads from 5 to 2, but
    // 3 would fall off the front, and one file that cannot move stops the whole box. Next is
    // stopped in the same way by file 5.
    auto last = NewBox({Control(5), Control(3)});
    EXPECT_FALSE(last->HasNextFiles(folder, 1, false));
    EXPECT_TRUE(last->HasPrevFiles(folder, 1, false));
    EXPECT_FALSE(last->HasPrevFiles(folder, 3, false));
    // A file that is not in the folder has no place to step from, in either direction.
    auto outside = NewBox({Data1File()});
    EXPECT_FALSE(outside->HasNextFiles(folder, 1, false));
    EXPECT_FALSE(outside->HasPrevFiles(folder, 1, false));
}

TEST_F(TextBoxFixture, DroppingThreeFilesReplacesOrAdds)
{
    const QStringList dropped{Control(1), Control(2), Control(3)};
    auto box = NewBox({Control(5)});
    // The box was given a pointer to these options, so a change made here takes effect at the next
    // drop.
    user.FileListDragAction = fldAdd;
    box->DropFileNames(dropped);
    EXPECT_EQ(box->GetFcsCount(), 4);
    // A single undo takes back all three added files.
    layout.undo.Undo();
    EXPECT_EQ(box->LinkedFileNames(), QStringList{Control(5)});

    user.FileListDragAction = fldReplace;
    // The token names the first linked file, so the displayed text shows which file the box is
    // really using after the drop and after the undo.
    box->SetText(QStringLiteral("<FcsKeyword:1:$CYQL_FILENAME>"));
    box->DropFileNames(dropped);
    EXPECT_EQ(box->LinkedFileNames(), dropped);
    EXPECT_EQ(Shown(*box), Control(1));
    // The adding step was undone above and SetText recorded none, which leaves just the replacing
    // drop.
    ASSERT_EQ(layout.undo.Count(), 1);
    layout.undo.Undo();
    // The replaced file was kept loaded for the undo, which shows it again.
    EXPECT_EQ(box->LinkedFileNames(), QStringList{Control(5)});
    EXPECT_EQ(Shown(*box), Control(5));
    // Undoing also lets go of the dropped files: the manager no longer holds one that no box uses.
    EXPECT_EQ(files.FindByName(Control(2)), nullptr);
}

TEST_F(TextBoxFixture, StreamRoundTripAndPasteReopensByName)
{
    auto box = NewBox({Data1File(), ControlFile()});
    // Set against the default, so that finding it false after loading proves it came from the
    // stream.
    box->AllowPageTag = false;
    box->RestoreText(QByteArray("<p><b>Bold</b> &lt;FcsKeyword:2:$CYQL_FILENAME&gt;</p>"));
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    box->SaveToStream(buffer);
    const QByteArray bytes = buffer.data();
    // The names are stored as UTF-8, each ending in CR LF, the last one included.
    EXPECT_TRUE(bytes.contains((Data1File() + "\r\n" + ControlFile() + "\r\n").toUtf8()));

    auto loaded = NewBox();
    buffer.seek(0);
    loaded->LoadFromStream(buffer);
    // Reading the stream comes first and AfterLoading finishes the job. With false the box stays
    // in its own document, where the stored ids still name the same files.
    loaded->AfterLoading(false);
    EXPECT_FALSE(loaded->AllowPageTag);
    EXPECT_EQ(loaded->FileIds(), box->FileIds());
    EXPECT_EQ(loaded->SourceBytes(), box->SourceBytes());
    EXPECT_EQ(Shown(*loaded), QStringLiteral("Bold ") + ControlFile());

    // Pasted into another document: the files are reopened there by name.
    PlotFixture::layout.fcsManager = nullptr;
    // Declared before the layout and the box that use it, so it is destroyed after them.
    TfcsManager otherFiles;
    FakeLayoutOpeningFiles other;
    other.fcsManager = &otherFiles;
    other.userOptions = &user;
    TFcsRichEditCoreForm pasted;
    pasted.SetNewChild(&other);
    pasted.updateIfInvisible = true;
    buffer.seek(0);
    pasted.LoadFromStream(buffer);
    // With true the ids mean nothing to the new manager, so the stored names are used to open the
    // files again.
    pasted.AfterLoading(true);
    EXPECT_EQ(pasted.LinkedFileNames(), (QStringList{Data1File(), ControlFile()}));
    EXPECT_EQ(Shown(pasted), QStringLiteral("Bold ") + ControlFile());
    // The fixture's layout gets its manager back before box and loaded, which are tied to that
    // layout, are destroyed.
    PlotFixture::layout.fcsManager = &files;
}

TEST_F(TextBoxFixture, IdsOfAnotherVersionAreSkipped)
{
    auto box = NewBox({Data1File()});
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    box->SaveToStream(buffer);
    QByteArray bytes = buffer.data();
    // "fcsIds", the frame's list tag, then the version as a one-byte integer.
    const QByteArray marker = QByteArray("fcsIds") + char(1) + char(2) + char(2);
    const qsizetype at = bytes.indexOf(marker);
    ASSERT_GE(at, 0);
    // The marker is nine bytes long, six letters and three codes, so its last byte is the version;
    // it goes from 2 to 3 and everything else stays valid.
    bytes[at + marker.size() - 1] = 3;
    auto loaded = NewBox();
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    loaded->LoadFromStream(in);
    // An unknown version is no error: the read goes through and the ids are passed over. The
    // second check shows that AfterLoading does not bring the file back by another way.
    EXPECT_EQ(loaded->GetFcsCount(), 0);
    loaded->AfterLoading(false);
    EXPECT_EQ(loaded->GetFcsCount(), 0);
}

TEST_F(TextBoxFixture, FormattedTextComesBackFromTheStream)
{
    auto box = NewBox();
    box->RestoreText(QByteArray("<p align=\"right\"><i>It</i> &lt;Date&gt;</p>"));
    box->AllowPageTag = false;
    // The corner is off the origin, so a read that kept only width and height would be noticed.
    box->SetBounds(TRect::FromLTRB(3, 4, 103, 54));
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    box->SaveToStream(buffer);
    // This box has no layout or options and is never drawn; the source side alone has to survive
    // the stream.
    TFcsRichEditCoreForm read;
    buffer.seek(0);
    read.LoadFromStream(buffer);
    EXPECT_EQ(read.SourceBytes(), box->SourceBytes());
    EXPECT_FALSE(read.AllowPageTag);
    EXPECT_EQ(read.BoundsRect(), box->BoundsRect());
    // Alignment is a set of flags, so the right-hand bit is tested instead of comparing for
    // equality.
    EXPECT_TRUE(read.SourceDocument().begin().blockFormat().alignment() & Qt::AlignRight);
}

TEST_F(TextBoxFixture, TheLayoutSetsUpANewBoxThroughItsRoles)
{
    // Held as the base class, the way a caller that does not know the concrete type would have it;
    // the roles are then found by dynamic_cast.
    std::unique_ptr<Tcoreform> object = std::make_unique<TFcsRichEditCoreForm>();
    auto *setup = dynamic_cast<ITextBoxSetup *>(object.get());
    ASSERT_NE(setup, nullptr);
    auto &box = static_cast<TFcsRichEditCoreForm &>(*object);
    setup->SetAllowPageTag(false);
    EXPECT_FALSE(box.AllowPageTag);
    TFont font;
    font.Name = QStringLiteral("Liberation Serif");
    font.SetSize(14);
    setup->SetDefaultFont(font);
    EXPECT_EQ(box.GetEditFont().family(), QStringLiteral("Liberation Serif"));
    // Compares the complete font, so size and style must have come across as well as the family.
    EXPECT_EQ(box.GetEditFont(), font.ToQFont());
    EXPECT_NE(dynamic_cast<IReevaluateTokens *>(object.get()), nullptr);
}

TEST_F(TextBoxFixture, ADiscardedReplacingDropReleasesTheReplacedFile)
{
    auto box = NewBox({Control(5)});
    user.FileListDragAction = fldReplace;
    box->DropFileNames({Control(1)});
    // The replaced file is out of the box but still loaded, because the undo step may need to show
    // it again.
    ASSERT_NE(files.FindByName(Control(5)), nullptr);
    // Dropping the step ends its hold on the file, while the box keeps the new one.
    layout.undo.Clear();
    EXPECT_EQ(files.FindByName(Control(5)), nullptr);
    EXPECT_EQ(box->LinkedFileNames(), QStringList{Control(1)});
}
