// The text box editor, offscreen: Escape keeps the edit with one undo item, "Save and Exit"
// asks only after a change, the Tokens menu follows the box.

#include "pageobjects/fcs_rich_edit_core_form.h"
#include "pageobjects/ui/text_box_editor.h"
#include "plot_fixture.h"
#include "support/recording_notifier.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>
#include <QPainter>
#include <QPicture>

namespace
{
// The list keeps menu order and a separator would appear as an empty string, so comparing it fixes
// order and content together.
QStringList Captions(const QMenu *menu)
{
    QStringList list;
    for (const QAction *action : menu->actions())
        list << action->text();
    return list;
}

class EditorFixture : public PlotFixture
{
protected:
    EditorFixture()
    {
        // The box joins the layout first, so that its edits are recorded in layout.undo, where the
        // tests look for them.
        box.SetNewChild(&layout);
        box.updateIfInvisible = true;
        box.SetBounds(TRect::FromLTRB(0, 0, 200, 40));
        // Setting the text directly records no undo item; the tests count from 0 after it.
        box.SetText(QStringLiteral("before"));
        InstallTextBoxEditor();
    }
    // The runner is static, so it is cleared for the tests that follow.
    ~EditorFixture() override { TRichEditCoreForm::SetEditorRunner({}); }

    // Runs the box's edit with the steps done on the open editor.
    void EditWith(std::function<void(TTextBoxEditor &)> steps)
    {
        // Queued before the editor opens, because EditText does not return until the modal editor
        // closes. The timer then fires inside the editor's own event loop. The steps have to close
        // the editor, or the test hangs.
        QTimer::singleShot(0, [steps] {
            auto *editor = qobject_cast<TTextBoxEditor *>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            steps(*editor);
        });
        box.EditText();
    }
    TFcsRichEditCoreForm box;
    RecordingNotifier notifier;
};
} // namespace

TEST_F(EditorFixture, EscapeKeepsTheEditAndRecordsOneTextChange)
{
    // Bytes are kept, and not plain text, so that the undo must bring back the formatting as well.
    const QByteArray stored = box.SourceBytes();
    EditWith([](TTextBoxEditor &editor) {
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Edit Text Box"));
        editor.Editor()->setPlainText(QStringLiteral("after"));
        QTest::keyClick(&editor, Qt::Key_Escape);
    });
    EXPECT_EQ(box.SourcePlainText(), QStringLiteral("after"));
    EXPECT_TRUE(notifier.messages.isEmpty());
    ASSERT_EQ(layout.undo.Count(), 1);
    EXPECT_EQ(layout.undo.GetUndoCaption(), QStringLiteral("Text Change"));
    layout.undo.Undo();
    EXPECT_EQ(box.SourceBytes(), stored);
}

TEST_F(EditorFixture, SaveAndExitAsksOnlyAfterAChange)
{
    // Unchanged: closes without a question and without an undo item.
    EditWith([](TTextBoxEditor &editor) { editor.SaveAndExit(); });
    EXPECT_TRUE(notifier.messages.isEmpty());
    EXPECT_EQ(layout.undo.Count(), 0);

    struct Case
    {
        INotifier::Answer answer;
        QString kept;
        int undoItems;
    };
    // The order matters, since both cases share one box. "No" leaves "before" and 0 items for the
    // next case; "Yes" then stores "changed" and adds the one item.
    const Case cases[] = {{INotifier::Answer::No, "before", 0}, {INotifier::Answer::Yes, "changed", 1}};
    for (const Case &c : cases) {
        notifier.messages.clear();
        // Replaces the queued answers, so each round has exactly one question to answer.
        notifier.answers = {c.answer};
        EditWith([](TTextBoxEditor &editor) {
            editor.Editor()->setPlainText(QStringLiteral("changed"));
            editor.SaveAndExit();
        });
        EXPECT_EQ(notifier.messages.size(), 1);
        EXPECT_EQ(box.SourcePlainText(), c.kept);
        EXPECT_EQ(layout.undo.Count(), c.undoItems);
    }

    // Cancel goes back to the editor, which stays open.
    notifier.answers = {INotifier::Answer::Cancel};
    EditWith([](TTextBoxEditor &editor) {
        editor.Editor()->setPlainText(QStringLiteral("third"));
        editor.SaveAndExit();
        EXPECT_TRUE(editor.isVisible());
        // Closes the editor so that EditText can return. Unlike the Escape key, a direct reject()
        // drops the edit: the box keeps "changed" and not "third".
        editor.reject();
    });
    EXPECT_EQ(box.SourcePlainText(), QStringLiteral("changed"));
}

TEST_F(EditorFixture, TokensMenuFollowsTheBox)
{
    // The editor is only constructed, not run; its menus are already complete by then.
    TTextBoxEditor editor(box);
    EXPECT_EQ(Captions(editor.TokensMenu()),
              (QStringList{"Insert Date", "Insert Time", "Insert Page Number", "Insert FCS Keyword"}));
    EXPECT_EQ(Captions(editor.FileMenu()), QStringList{QStringLiteral("Save and Exit")});
    // Index 2 is "Insert Page Number" in the list checked above.
    editor.TokensMenu()->actions().at(2)->trigger();
    EXPECT_TRUE(editor.Editor()->toPlainText().contains(QStringLiteral("<Page>")));
    box.AllowPageTag = false;
    // A second editor is needed because the setting is changed after the first one was built.
    TTextBoxEditor without(box);
    EXPECT_FALSE(Captions(without.TokensMenu()).contains(QStringLiteral("Insert Page Number")));
    // No file linked: the keyword item says so and inserts nothing.
    without.TokensMenu()->actions().last()->trigger();
    EXPECT_EQ(notifier.Texts(), QStringList{QStringLiteral("No Fcs Files have been loaded into this Text Box")});

    // Writes pictures for viewing, on request. It comes after the last check and changes the box
    // freely.
    if (qEnvironmentVariableIsSet("CQ_TEXTBOX_SHOTS")) {
        editor.show();
        editor.grab().save(QStringLiteral("/tmp/text_editor.png"));
        // The sample text contains a page token, so the tag is allowed again.
        box.AllowPageTag = true;
        box.SetBounds(TRect::FromLTRB(0, 0, 260, 90));
        box.Setzoom(100);
        // The tokens are written with escaped angle brackets; in HTML a bare "<Page>" would be
        // read as a tag and not as text.
        box.RestoreText(QByteArray("<p><b>Sample</b> <i>report</i> of &lt;Date&gt;</p><p align=\"right\">"
                                   "<span style=\"color:#c00000\">page &lt;Page&gt;</span> &lt;FcsKeyword:1:$FIL&gt;</p>"));
        QPicture picture;
        box.getMetafile(picture, nullptr);
        QImage image(box.Width(), box.Height(), QImage::Format_RGB32);
        // A new QImage has undefined contents, so the background must be filled before the picture
        // is drawn.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.drawPicture(0, 0, picture);
        painter.end();
        image.save(QStringLiteral("/tmp/text_box.png"));
    }
}

TEST_F(EditorFixture, FontSizeShowsAPixelSizedFontInPoints)
{
    QFont font(QStringLiteral("Liberation Sans"));
    // A font set in pixels has a pointSize of -1, so the editor has to convert. At 96 dots per
    // inch, 16 pixels are 16 * 72 / 96 = 12 points.
    font.setPixelSize(16);
    box.SetEditFont(font);
    TTextBoxEditor editor(box);
    auto *size = editor.findChild<QSpinBox *>(QStringLiteral("cmbFontSize"));
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->value(), 12);
}
