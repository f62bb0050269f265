// Text boxes in a layout window with the program's classes: Insert > Text Box places one on the
// current page with one undo step, the box's pop-up menu, and the box drawn on the page.

#include "document/class_factory.h"
#include "document/on_slide_container.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "document/ui/layout_window.h"
#include "pageobjects/fcs_rich_edit_core_form.h"
#include "pageobjects/page_object_classes.h"
#include "pageobjects/useroptions/user_options.h"
#include "support/recording_notifier.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
class TextBoxWindowFixture : public ::testing::Test
{
protected:
    // The classes are registered and the options filled before the window and its document use
    // them. The options file lies in a temporary folder, so nothing is written to the user's real
    // settings. Events are processed once so that the window has its size before a test draws or
    // clicks.
    TextBoxWindowFixture()
    {
        RegisterDocumentClasses(factory);
        RegisterPageObjectClasses(factory);
        options.SetDefaults();
        options.FileName = QDir(folder.path()).filePath(QStringLiteral("user.cfg"));
        window = std::make_unique<TLayoutWindow>(&factory);
        window->Document().SetUserOptions(&options);
        window->resize(900, 700);
        window->show();
        QApplication::processEvents();
    }
    // The window uses the factory and the options through pointers, so it goes first, while both
    // still exist.
    ~TextBoxWindowFixture() override { window.reset(); }
    tnewchild &Doc() { return window->Document(); }

    RecordingNotifier notifier;
    QTemporaryDir folder;
    tMyClassFactory factory;
    TUserOptions options;
    std::unique_ptr<TLayoutWindow> window;
};
} // namespace

TEST_F(TextBoxWindowFixture, InsertTextBoxPlacesABoxOnTheCurrentPageAsOneStep)
{
    QStringList entries;
    // Separators are written as "-", which makes their place part of the comparison.
    for (QAction *a : window->InsertMenu()->actions())
        entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(entries, (QStringList{"New Page", "-", "2D Plot", "Histogram", "Data", "Text Box", "Picture"}));
    window->View1Click();
    QAction *insert = window->Action(QStringLiteral("mniInsertTextBox"));
    // Both conditions matter: a missing action would be a null pointer, and triggering a disabled
    // one does nothing.
    ASSERT_TRUE(insert && insert->isEnabled());
    insert->trigger();
    ASSERT_EQ(Doc().Containers().size(), 1u);
    TOnSlideContainer &container = *Doc().Containers()[0];
    auto *box = dynamic_cast<TFcsRichEditCoreForm *>(container.Containee());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->AllowPageTag);
    // The container is tied to its page by the page's internal id, not by its position in the
    // list.
    EXPECT_EQ(container.ParentSlideID(), Doc().Slides().GetCurrentSlide()->GetInternalID());
    EXPECT_GT(container.BoundsRect().Width(), 0);
    // Container and box are created together but must count as one step for the user.
    EXPECT_EQ(Doc().GetUndoManager()->Count(), 1);

    // Its text drawn on the page.
    box->SetText(QStringLiteral("Page <Page>"));
    // The first call handles what the new text has set off, update then asks for a repaint, and
    // the second call carries it out. Only after that does DisplayPlainText hold the evaluated
    // page number.
    QApplication::processEvents();
    window->PageArea()->update();
    QApplication::processEvents();
    EXPECT_EQ(box->DisplayPlainText(), QStringLiteral("Page 1"));
    const QImage shot = window->PageArea()->grab().toImage();
    // With the variable set, the whole window is saved under that path for a person to look at;
    // the result of the test does not depend on it.
    if (const QByteArray path = qgetenv("CQ_TEXT_BOX_WINDOW_PNG"); !path.isEmpty())
        window->grab().save(QString::fromLocal8Bit(path));
    const TRect r = container.BoundsRect();
    int dark = 0;
    // The box's rectangle is clipped to the grabbed image, as pixel must not be called outside it.
    for (int y = std::max(0, r.Top); y < std::min(shot.height(), r.Bottom); ++y)
        for (int x = std::max(0, r.Left); x < std::min(shot.width(), r.Right); ++x)
            if (qGray(shot.pixel(x, y)) < 100)
                ++dark;
    // More than 20 dark pixels are asked for, so that a stray one does not pass for text.
    EXPECT_GT(dark, 20) << "the text is drawn in the box";

    // One undo empties the page, so the SetText above recorded no step of its own.
    Doc().mniEditUndoClick();
    EXPECT_TRUE(Doc().Containers().empty());
}

TEST_F(TextBoxWindowFixture, TheBoxsPopupMenuOffersItsCommands)
{
    // Inserted by a direct call with a fixed rectangle, which leaves the menu and the mouse out of
    // this test.
    TOnSlideContainer *container = Doc().InsertTextBox(TRect::FromLTRB(40, 40, 240, 100));
    ASSERT_NE(container, nullptr);
    QMenu menu;
    // The menu is only filled, never opened, since an open pop-up would wait for the user.
    ASSERT_TRUE(window->FillObjectPopupMenu(*container, menu));
    QStringList entries;
    // Marks disabled entries with " (off)", so one list checks captions, order and state together.
    for (QAction *a : menu.actions())
        entries << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isEnabled() ? "" : " (off)"));
    // Format waits for its dialog; a box without files cannot step or change them.
    EXPECT_EQ(entries, (QStringList{"Edit Text", "Format (off)", "-", "Next (off)", "Previous (off)",
                                    "Change File (off)", "-", "Cut", "Copy", "Paste (off)", "Duplicate"}));
}

TEST_F(TextBoxWindowFixture, TheTextToolPlacesABoxInTheRectangleDrawn)
{
    int done = 0;
    // The document asks this callback which tool is active: 1 is the text tool here and 0 is none.
    Doc().SetInsertToolQuery([] { return uint8_t(1); });
    // Counts how often the document says the insertion is finished, the moment at which a tool can
    // be released.
    Doc().SetInsertDoneCallback([&](QObject *) { ++done; });
    const TRect page = Doc().Slides().GetCurrentSlide()->GetSlideRect();
    // Points are taken from the page's own corner, so the test holds wherever the page lies in the
    // window. They span 200 by 80.
    const QPoint from(page.Left + 40, page.Top + 50), to(page.Left + 240, page.Top + 130);
    QTest::mousePress(window->PageArea(), Qt::LeftButton, Qt::NoModifier, from);
    // No move is sent between press and release; the two end points alone have to give the
    // rectangle.
    QTest::mouseRelease(window->PageArea(), Qt::LeftButton, Qt::NoModifier, to);
    ASSERT_EQ(Doc().Containers().size(), 1u);
    EXPECT_NE(dynamic_cast<TFcsRichEditCoreForm *>(Doc().Containers()[0]->Containee()), nullptr);
    EXPECT_EQ(Doc().Containers()[0]->BoundsRect(), TRect::FromLTRB(from.x(), from.y(), to.x(), to.y()));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Doc().GetUndoManager()->Count(), 1);

    // Without the tool a press on the empty page only clears the selection.
    Doc().SetInsertToolQuery([] { return uint8_t(0); });
    // This drag starts at 300, 400 from the page's corner, clear of the box, which ends at 240,
    // 130. A press on the box would test selecting instead.
    QTest::mousePress(window->PageArea(), Qt::LeftButton, Qt::NoModifier, QPoint(page.Left + 300, page.Top + 400));
    QTest::mouseRelease(window->PageArea(), Qt::LeftButton, Qt::NoModifier, QPoint(page.Left + 350, page.Top + 450));
    EXPECT_EQ(Doc().Containers().size(), 1u);
    // The callback must stay quiet as well, since nothing was inserted.
    EXPECT_EQ(done, 1);
}
