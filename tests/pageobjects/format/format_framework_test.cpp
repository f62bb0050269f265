/*
 * Checks the shared behaviour of the format dialogs: which pages appear, when OK and Preview
 * become available, and how page frames come and go while their edits stay in the dialog. The
 * fixture replaces the process-wide screen resolution source and background editor maker, so
 * results do not depend on the display, and takes both out again afterwards. Most tests configure
 * a form, open it, and then work it through a driver that finds widgets by object name. A form's
 * size, background setting and file list are given before Open, which decides on the pages from
 * them.
 */
#include "foundation/background.h"
#include "pageobjects/ui/background_editor_slot.h"
#include "document/ui/background_editor.h"
#include "pageobjects/ui/basic_format_form.h"
#include "pageobjects/ui/image_options_size_frame.h"
#include "support/dialog_driver.h"
#include "support/recording_notifier.h"
#include "support/scripted_file_chooser.h"

#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace
{
// Stands in for the background editor: counts the live editors and paints the background
// red when its button is clicked.
class FakeBackgroundEditor : public QWidget
{
public:
    // Shared by all instances and never reset, so the exact counts in the tests rely on every
    // earlier editor having been destroyed with its page or dialog.
    static inline int live = 0;
    // The editor becomes a child of the requested parent, which therefore owns it. The request is
    // kept by value, because the button uses its background pointer and callback long after the
    // maker has returned.
    explicit FakeBackgroundEditor(const TBackgroundEditorRequest &r) : QWidget(r.parent), m_request(r)
    {
        ++live;
        setObjectName(QStringLiteral("fakeBackgroundEditor"));
        auto *b = new QPushButton(QStringLiteral("Red"), this);
        b->setObjectName(QStringLiteral("btnRed"));
        connect(b, &QPushButton::clicked, this, [this] {
            m_request.background->Style = br_solid;
            m_request.background->SolidColor = 0x0000FF;
            // Called after both fields are written, so that a listener already sees the new
            // background.
            m_request.onChange();
        });
    }
    ~FakeBackgroundEditor() override { --live; }

private:
    TBackgroundEditorRequest m_request;
};

class FormatFrameworkTest : public ::testing::Test
{
protected:
    FormatFrameworkTest()
    {
        // A fixed 96 pixels per inch makes the size page independent of the screen the tests run
        // on.
        TFrmImgOptionsSize::SetPixelsPerInchSource([] { return QPointF(96, 96); });
        SetBackgroundEditorMaker([](const TBackgroundEditorRequest &r) { return new FakeBackgroundEditor(r); });
    }
    ~FormatFrameworkTest() override
    {
        // Both hooks are global and would otherwise leak into tests that run later in the same
        // process.
        SetBackgroundEditorMaker(nullptr);
        TFrmImgOptionsSize::SetPixelsPerInchSource(nullptr);
    }
    // Gives the form what its size page needs: 192 by 96 pixels, which is 2 by 1 inches at the
    // fixture's resolution, at 100 percent zoom. Without it the form has no size page, so it must
    // be called before Open.
    static void GiveSize(TBasicFormatForm &form)
    {
        form.OrigWidth = form.CurrentWidth = 192;
        form.OrigHeight = form.CurrentHeight = 96;
        form.Zoom = 100;
        form.SetContainerOptions(TContainerOptions());
    }
    RecordingNotifier notifier;
};

TEST_F(FormatFrameworkTest, PagesFollowTheConfiguration)
{
    struct Case
    {
        const char *name;
        // For a rich form the background column is only informative: the loop does not pass it on,
        // as that form brings its background and file pages by itself.
        bool rich, options, background;
        QStringList pages;
    };
    const Case cases[] = {
        {"basic without options", false, false, false, {}},
        {"basic with options", false, true, false, {"tabSize"}},
        {"basic with background", false, true, true, {"tabSize", "tabBackround"}},
        {"basic background only", false, false, true, {"tabBackround"}},
        {"rich with options", true, true, true, {"tabSize", "tabBackround", "tabFcs"}},
        {"rich without options", true, false, true, {"tabBackround", "tabFcs"}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TBasicFormatForm> form(c.rich ? new TFormatFcsRichForm : new TBasicFormatForm);
        if (c.options)
            GiveSize(*form);
        if (!c.rich)
            form->SetShowBackground(c.background);
        form->Open();
        DialogDriver d(form.get());
        EXPECT_EQ(d.Pages(), c.pages);
        // Nothing has been edited yet, so there is nothing to accept or to preview.
        EXPECT_FALSE(d.Enabled(QStringLiteral("btnOk")));
        EXPECT_FALSE(d.Enabled(QStringLiteral("btnPreview")));
        EXPECT_EQ(form->windowTitle(), c.rich ? QStringLiteral("Format Text Box") : QStringLiteral("Format Data Form"));
        form->reject();
    }
}

TEST_F(FormatFrameworkTest, FirstChangeEnablesOkAndPreviewAndPreviewDisablesItself)
{
    TBasicFormatForm form;
    GiveSize(form);
    int previews = 0;
    form.FormatPreview = [&](TBasicFormatForm &f) {
        ++previews;
        EXPECT_EQ(&f, &form);
        // The typed 150 must already be in the options when the callback runs, since a preview
        // reads them from the form.
        EXPECT_FLOAT_EQ(f.ContainerOptions.PercWidth, 150.0f);
    };
    form.Open();
    DialogDriver d(&form);
    EXPECT_EQ(notifier.messages.size(), 0);
    d.Type(QStringLiteral("spnWidthScale"), QStringLiteral("150"));
    EXPECT_TRUE(d.Enabled(QStringLiteral("btnOk")));
    EXPECT_TRUE(d.Enabled(QStringLiteral("btnPreview")));
    d.Click(QStringLiteral("btnPreview"));
    EXPECT_EQ(previews, 1);
    // The change has now been previewed, but it is still not accepted, so OK stays enabled.
    EXPECT_FALSE(d.Enabled(QStringLiteral("btnPreview")));
    EXPECT_TRUE(d.Enabled(QStringLiteral("btnOk")));
    d.Click(QStringLiteral("btnOk"));
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(FormatFrameworkTest, PreviewWithoutACallbackShowsItsMessage)
{
    TBasicFormatForm form;
    GiveSize(form);
    form.Open();
    DialogDriver d(&form);
    d.Type(QStringLiteral("spnWidthScale"), QStringLiteral("150"));
    d.Click(QStringLiteral("btnPreview"));
    // A missing callback ends in a message to the user, not in a call to an empty function.
    EXPECT_EQ(notifier.Texts(), QStringList{QStringLiteral("FormatPreview event has not been assigned")});
    form.reject();
}

// Only the current page has a frame. Edits survive the switch because they are written to the
// form's ContainerOptions, not kept in the frame that is destroyed.
TEST_F(FormatFrameworkTest, LeavingAPageFreesItsFrameAndKeepsTheEdit)
{
    TBasicFormatForm form;
    GiveSize(form);
    form.SetShowBackground(true);
    form.Open();
    DialogDriver d(&form);
    EXPECT_EQ(d.Count(QStringLiteral("TFrmImgOptionsSize")), 1);
    d.ShowPage(QStringLiteral("tabBackround"));
    EXPECT_EQ(FakeBackgroundEditor::live, 1);
    EXPECT_EQ(d.Count(QStringLiteral("TFrmImgOptionsSize")), 0);
    d.Click(QStringLiteral("btnRed"));
    EXPECT_TRUE(d.Enabled(QStringLiteral("btnOk")));
    d.ShowPage(QStringLiteral("tabSize"));
    EXPECT_EQ(FakeBackgroundEditor::live, 0);
    EXPECT_EQ(d.Count(QStringLiteral("TFrmImgOptionsSize")), 1);
    d.ShowPage(QStringLiteral("tabBackround"));
    // Coming back builds a new editor, so the count is 1 again and not 2.
    EXPECT_EQ(FakeBackgroundEditor::live, 1);
    EXPECT_EQ(form.ContainerOptions.Backround().Style, br_solid);
    EXPECT_EQ(form.ContainerOptions.Backround().SolidColor, 0x0000FF);
    form.reject();
}

TEST_F(FormatFrameworkTest, BackgroundPageIsDisabledWithoutAnEditor)
{
    // Undoes the fixture's maker. The tab stays in place but is disabled, and the dialog opens on
    // the files page instead.
    SetBackgroundEditorMaker(nullptr);
    TFormatFcsRichForm form;
    form.Open();
    auto *tabs = form.PageControl1;
    EXPECT_FALSE(tabs->isTabEnabled(tabs->indexOf(form.tabBackround)));
    EXPECT_EQ(tabs->currentWidget(), form.tabFcs);
    form.reject();
}

TEST_F(FormatFrameworkTest, FcsFilesPageEditsTheListAndKeepsPositions)
{
    TFormatFcsRichForm form;
    // Each file carries a position. Deleting the first entry must leave b.fcs at position 2
    // instead of renumbering it, and the newly added c.fcs gets 0.
    form.SetFileList({{QStringLiteral("/d/a.fcs"), 1}, {QStringLiteral("/d/b.fcs"), 2}});
    form.Open();
    DialogDriver d(&form);
    d.ShowPage(QStringLiteral("tabFcs"));
    auto *list = d.Find<QListWidget>(QStringLiteral("lstFiles"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    list->setCurrentRow(0);
    d.Click(QStringLiteral("btnDelete"));
    ScriptedFileChooser chooser;
    // The answer is queued before the click, because the button asks for a file at once.
    chooser.Answer({QStringLiteral("/d/c.fcs")});
    d.Click(QStringLiteral("btnAdd"));
    EXPECT_TRUE(d.Enabled(QStringLiteral("btnOk")));
    const auto files = form.FileList();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0].name, QStringLiteral("/d/b.fcs"));
    EXPECT_EQ(files[0].position, 2);
    EXPECT_EQ(files[1].name, QStringLiteral("/d/c.fcs"));
    EXPECT_EQ(files[1].position, 0);
    form.reject();
}
} // namespace

TEST_F(FormatFrameworkTest, ATallerPageGrowsTheDialogSoThatNothingOnItIsSqueezed)
{
    // Uses the real editor in place of the fake one, since only its actual controls have heights
    // worth measuring. The fixture's destructor removes this maker too.
    SetBackgroundEditorMaker([](const TBackgroundEditorRequest &r) -> QWidget * {
        auto *editor = new TBackroundEditBasic(r.parent);
        editor->SetAllowTransparent(r.allowTransparent);
        editor->SetBackround(r.background);
        return editor;
    });
    TBasicFormatForm form;
    GiveSize(form);
    form.SetShowBackground(true);
    form.Open();
    // Lets the layout settle at the size of the first page, so that the switch below has to
    // enlarge a dialog already laid out. The second call lets that growth take effect before
    // measuring.
    QCoreApplication::processEvents();
    DialogDriver d(&form);
    d.ShowPage(QStringLiteral("tabBackround"));
    QCoreApplication::processEvents();
    for (const char *name : {"rgStyle", "rbStretch", "rbCenter", "rbTransparent", "cbDirection"}) {
        SCOPED_TRACE(name);
        QWidget *w = d.Find(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr);
        // A control lower than its minimum size hint would be squeezed, which is what happens if
        // the dialog keeps the height of the smaller page.
        EXPECT_GE(w->height(), w->minimumSizeHint().height());
        EXPECT_TRUE(w->isVisibleTo(&form));
    }
    form.reject();
}
