// The layout window offscreen: the page it draws, drops of data files with the "Open Plot"
// dialog, keys, presses and its menus.

#include "document/ui/layout_window.h"

#include "document/class_factory.h"
#include "document/in_place_selection.h"
#include "document/popup_menu_model.h"
#include "document/on_slide_container.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "document/ui/file_dialog_frame.h"
#include "document/ui/open_drop_plot_form.h"
#include "document/ui/save_layout_form.h"
#include "fcsdata/fcs_manager.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/error.h"
#include "support/fake_page_roles.h"
#include "support/fcs_fixture_builder.h"
#include "support/qt_gtest_printers.h"
#include "support/recording_notifier.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace
{
// Holds a shown layout window with its class factory, user options and a temporary folder for the
// files a test writes. The notifier records the messages the window raises, and tests compare its
// texts.
class LayoutWindowFixture : public ::testing::Test
{
protected:
    LayoutWindowFixture()
    {
        // The factory is filled before the window is built on it. The options file is placed in
        // the temporary folder because a drop writes it. Processing events at the end lets the
        // shown window settle before a test reads page positions.
        RegisterDocumentClasses(factory);
        RegisterRoleFakes(factory);
        options.SetDefaults();
        options.FileName = QDir(folder.path()).filePath(QStringLiteral("user.cfg"));
        window = std::make_unique<TLayoutWindow>(&factory);
        window->Document().SetUserOptions(&options);
        window->resize(900, 700);
        window->show();
        QApplication::processEvents();
    }
    // The window was given pointers to the factory and the options, so it goes before them.
    ~LayoutWindowFixture() override { window.reset(); }

    tnewchild &Doc() { return window->Document(); }
    QString DataFile(const QString &name)
    {
        return FcsFixtureBuilder()
            .Parameter(16, "1024")
            .Parameter(16, "1024")
            .Events({{1, 2}, {3, 4}})
            .WriteTo(QDir(folder.path()).filePath(name));
    }
    // Puts a fake object on the current page through the same adoption step as a real one.
    // Ownership passes from object to container to document, so the returned reference is good
    // only while the document keeps the container. The colour has red in its low byte: 0x0000FF is
    // drawn as QColor(255, 0, 0).
    TOnSlideContainer &Add(uint8_t code, const TRect &bounds, TColor color)
    {
        auto container = std::make_unique<TOnSlideContainer>(&Doc());
        container->SetClassFactory(&factory);
        container->SetNewChild(&Doc());
        auto object = std::make_unique<FakePageObject>(code);
        object->SetInternalID(Doc().GetInternalIdManager()->NextID());
        object->color = color;
        object->SetBounds(bounds);
        container->SetContainee(std::move(object));
        TOnSlideContainer &added = *Doc().AdoptContainer(std::move(container));
        added.SetParentSlide(Doc().Slides().GetCurrentSlide());
        added.UpdatePagePerc();
        added.SetVisible(true);
        return added;
    }
    // Sends the enter and drop events directly to the page area. sendEvent is synchronous, so a
    // modal dialog opened by the drop runs inside this call, and the mime data on the stack
    // outlives both events.
    void Drop(const QStringList &files, const QPoint &at)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &f : files)
            urls.append(QUrl::fromLocalFile(f));
        data.setUrls(urls);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window->PageArea(), &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window->PageArea(), &drop);
    }

    RecordingNotifier notifier;
    QTemporaryDir folder;
    tMyClassFactory factory;
    TUserOptions options;
    std::unique_ptr<TLayoutWindow> window;
};

TEST_F(LayoutWindowFixture, PageIsDrawnWithItsObjectsAndTheSelectionFrame)
{
    TOnSlideContainer &red = Add(ct_picture, TRect::FromLTRB(60, 60, 260, 200), 0x0000FF);
    Add(ct_picture, TRect::FromLTRB(200, 150, 400, 330), 0x00C000);
    red.SetResizeMakerState(cs_Selected);
    QApplication::processEvents();
    const QImage shot = window->PageArea()->grab().toImage();
    if (const QByteArray path = qgetenv("CQ_LAYOUT_WINDOW_PNG"); !path.isEmpty())
        window->grab().save(QString::fromLocal8Bit(path));
    const TRect page = Doc().Slides().GetCurrentSlide()->GetSlideRect();
    // The page, its objects in z-order (green over red where they overlap), the frame.
    EXPECT_EQ(shot.pixelColor(page.Left + 3, page.Bottom - 3), QColor(Qt::white));
    // (100, 100) lies in the red box alone, while (230, 180) lies in both; green was added later
    // and covers red there.
    EXPECT_EQ(shot.pixelColor(100, 100), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(230, 180), QColor(0, 192, 0));
    EXPECT_EQ(shot.pixelColor(55, 100), QColor(Qt::red));   // the frame, 5 pixels out
    // The handle sits at half height: 130 is midway between the box's top 60 and bottom 200.
    EXPECT_EQ(shot.pixelColor(57, 130), QColor(Qt::black)); // its handle on the left edge
    EXPECT_NE(shot.pixelColor(5, 5), QColor(Qt::white));  // around the page
}

// An object keeps its place on the page when the view scrolls and when a wider window
// centres the page anew.
TEST_F(LayoutWindowFixture, ObjectsStayOnTheirPageWhenScrolledOrResized)
{
    const TRect page = Doc().Slides().GetCurrentSlide()->GetSlideRect();
    // On the page the object covers 40 to 140 across and 200 to 300 down. Offsets 45/205 and
    // 135/295 are therefore just inside, and 35/205 and 145/295 just outside.
    Add(ct_picture, TRect::FromLTRB(page.Left + 40, page.Top + 200, page.Left + 140, page.Top + 300), 0x0000FF);
    QApplication::processEvents();
    const auto redOnPage = [&](int dx, int dy) {
        // The page rectangle is read anew on each call because resizing the window moves the page.
        const TRect now = Doc().Slides().GetCurrentSlide()->GetSlideRect();
        const QImage shot = window->PageArea()->grab().toImage();
        // The page rectangle and the area's pixels are both unscrolled.
        const int x = now.Left + dx, y = now.Top + dy;
        return shot.pixelColor(x, y) == QColor(255, 0, 0);
    };
    EXPECT_TRUE(redOnPage(45, 205));
    EXPECT_FALSE(redOnPage(35, 205));
    window->ScrollArea()->verticalScrollBar()->setValue(120);
    QApplication::processEvents();
    // A scroll bar clamps its value to its range, so this makes sure the view really scrolled
    // before the pixels are judged.
    ASSERT_EQ(window->VertScrollPos(), 120);
    EXPECT_TRUE(redOnPage(45, 205));
    EXPECT_TRUE(redOnPage(135, 295));
    EXPECT_FALSE(redOnPage(145, 295));
    window->ScrollArea()->verticalScrollBar()->setValue(0);
    window->resize(1200, 700);
    QApplication::processEvents();
    // Proves that the page moved; otherwise the two checks after it would hold without the object
    // having followed.
    EXPECT_GT(Doc().Slides().GetCurrentSlide()->GetSlideRect().Left, page.Left);
    EXPECT_TRUE(redOnPage(45, 205));
    EXPECT_FALSE(redOnPage(35, 205));
}

TEST_F(LayoutWindowFixture, DropOfThreeFilesWithApplyToAllTickedOnce)
{
    const QString a = DataFile(QStringLiteral("a.fcs")), b = DataFile(QStringLiteral("b.fcs")),
                  c = DataFile(QStringLiteral("c.fcs"));
    const QString text = QDir(folder.path()).filePath(QStringLiteral("notes.txt"));
    {
        QFile f(text);
        f.open(QIODevice::WriteOnly);
        f.write("not data");
    }
    int dialogs = 0;
    QStringList dialogFiles;
    // Drop blocks while the dialog is open, so a timer firing in the dialog's own event loop has
    // to answer it. The timer repeats: had the choice not applied to all files, further dialogs
    // would be answered and counted instead of hanging the test.
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<Topendropplotform *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        ++dialogs;
        dialogFiles << dialog->findChild<QLabel *>(QStringLiteral("lblfname"))->text();
        // A click toggles, so boxes that are already ticked are left alone. chkApplyAll extends
        // the choice to b.fcs and c.fcs.
        for (const char *box : {"chkDot", "chkColorDot", "chkSurface", "chkContour", "chkDensity", "chkApplyAll"})
            if (!dialog->findChild<QCheckBox *>(QLatin1String(box))->isChecked())
                dialog->findChild<QCheckBox *>(QLatin1String(box))->click();
        // Called through QDialog, where accept is public; it is virtual, so an override in the
        // form still runs.
        static_cast<QDialog *>(dialog)->accept();
    });
    answer.start();
    // The text file comes first on purpose: it must bring up no dialog, so the one shown names
    // a.fcs.
    Drop({text, a, b, c}, QPoint(120, 140));
    answer.stop();

    EXPECT_EQ(dialogs, 1) << notifier.Texts().join('|').toStdString();
    EXPECT_EQ(dialogFiles, QStringList{a});
    // The whole drop is one undo step, however many plots it made.
    ASSERT_EQ(Doc().GetUndoManager()->Count(), 1);
    EXPECT_EQ(Doc().GetUndoManager()->GetUndoCaption(), QStringLiteral("create forms"));
    // Three data files with a histogram and five 2D plots apiece make 18. Containers follow file
    // order, so i = 8 is the second file's entry 8 % 6 = 2, its colour dot plot. The 0 that opens
    // kinds only fills the histogram's place and is never compared.
    ASSERT_EQ(Doc().Containers().size(), 18u);
    const uint8_t kinds[] = {0, dt_Dot, dt_ColorDot, dt_Surface, dt_Contour, dt_Density};
    for (size_t i = 0; i < 18; ++i) {
        Tcoreform *object = Doc().Containers()[i]->Containee();
        if (i % 6 == 0)
            EXPECT_EQ(object->GetClassCode(), ct_Plot1dFcs) << i;
        else
            EXPECT_EQ(dynamic_cast<Fake2DPlot *>(object)->kind, kinds[i % 6]) << i;
    }
    EXPECT_EQ(Doc().GetFcsManager()->Count(), 3);
    // The choice is remembered in the user's configuration file.
    EXPECT_TRUE(QFile::exists(options.FileName));
    EXPECT_TRUE(options.dropPlotOptions.openSurface);
}

TEST_F(LayoutWindowFixture, ArrowKeysNudgeAndTheEditMenuFollows)
{
    TOnSlideContainer &box = Add(ct_picture, TRect::FromLTRB(100, 100, 150, 150), 0xFF0000);
    box.SetResizeMakerState(cs_Selected);
    window->PageArea()->setFocus();
    QTest::keyClick(window->PageArea(), Qt::Key_Right);
    QTest::keyClick(window->PageArea(), Qt::Key_Up, Qt::ShiftModifier);
    // A plain arrow moves the box by 5 and one with Shift by 1: left goes from 100 to 105, top
    // from 100 to 99. The two key presses are separate undo steps.
    EXPECT_EQ(box.BoundsRect(), TRect::FromLTRB(105, 99, 155, 149));
    EXPECT_EQ(Doc().GetUndoManager()->Count(), 2);

    // No menu is opened here, so the entries are brought up to date by hand before their state is
    // read.
    window->UpdateEditMenu();
    QAction *undo = window->Action(QStringLiteral("mniEditUndo"));
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), QStringLiteral("Undo Nudge Objects"));
    EXPECT_TRUE(window->Action(QStringLiteral("mniEditDelete"))->isEnabled());
    // Cut runs and follows what the selection allows.
    EXPECT_TRUE(window->Action(QStringLiteral("mniEditCut"))->isEnabled());
    // The trailing space belongs to the expected caption.
    EXPECT_EQ(window->Action(QStringLiteral("mniEditCut"))->text(), QStringLiteral("Cut "));
    EXPECT_FALSE(window->Action(QStringLiteral("mniEditSnap"))->isVisible());

    undo->trigger();
    // Undo takes back the last nudge alone: top returns to 100 while left stays at 105.
    EXPECT_EQ(box.BoundsRect(), TRect::FromLTRB(105, 100, 155, 150));
    window->Action(QStringLiteral("mniEditDelete"))->trigger();
    // The document no longer lists the container, so box is not touched from here on.
    EXPECT_TRUE(Doc().Containers().empty());
    EXPECT_EQ(Doc().GetUndoManager()->GetUndoCaption(), QStringLiteral("Close Window"));
}

TEST_F(LayoutWindowFixture, PressSelectsOrActivatesAndElsewhereDeselects)
{
    TOnSlideContainer &box = Add(ct_picture, TRect::FromLTRB(100, 100, 200, 200), 0xFF0000);
    // A press inside the box activates it in place and is also passed on to the object, which
    // counts it. The later press at (400, 500) is outside the box and drops that state.
    QTest::mouseClick(window->PageArea(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
    EXPECT_EQ(box.GetResizeMakerState(), cs_ActiveInPlace);
    EXPECT_EQ(dynamic_cast<FakePageObject *>(box.Containee())->mouseDowns, 1);
    QTest::mouseClick(window->PageArea(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 500));
    EXPECT_EQ(box.GetResizeMakerState(), cs_NotSelected);

    // A selected container is moved by dragging its frame, with one undo step.
    box.SetResizeMakerState(cs_Selected);
    // y = 97 is 3 pixels above the box, on its frame, and x = 120 keeps clear of the handle at the
    // middle of the edge. Dragging to (160, 127) is a shift of 40 and 30, which takes the box from
    // (100, 100) to (140, 130).
    QTest::mousePress(window->PageArea(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 97));
    // Built by hand because the move must carry the left button as held, and QTest::mouseMove has
    // no argument for that.
    QMouseEvent move(QEvent::MouseMove, QPointF(160, 127), QPointF(160, 127), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(window->PageArea(), &move);
    QTest::mouseRelease(window->PageArea(), Qt::LeftButton, Qt::NoModifier, QPoint(160, 127));
    EXPECT_EQ(box.BoundsRect(), TRect::FromLTRB(140, 130, 240, 230));
    // The selecting and deselecting clicks before the drag left no undo step either.
    EXPECT_EQ(Doc().GetUndoManager()->Count(), 1);
}

// An object with a popup menu of its own that selects in place, as the statistics tables do.
class MenuPageObject : public FakePageObject, public IPopupMenuSource, public IInPlaceSelection
{
public:
    MenuPageObject() : FakePageObject(ct_picture) { hasPopupMenu = true; }
    // The first flag of an entry shows up as its check mark and the second as whether it is
    // enabled; a default entry becomes a separator. The actions capture this, so the menu must not
    // be used after the object is gone.
    TPopupMenu PopupMenu() override
    {
        TPopupMenu menu;
        menu << TPopupEntry{QStringLiteral("Format"), false, false, true, [this] { ++formats; }, {}};
        menu << TPopupEntry{};
        menu << TPopupEntry{QStringLiteral("Median"), true, true, true, [this] { ++medians; }, {}};
        menu << TPopupEntry{QStringLiteral("Fails"), false, true, true,
                            [] { throw Exception(QStringLiteral("no such column")); }, {}};
        return menu;
    }
    int formats = 0;
    int medians = 0;
};

TEST_F(LayoutWindowFixture, ObjectsPopupMenuRunsItsEntriesAsCommands)
{
    TOnSlideContainer &plain = Add(ct_picture, TRect::FromLTRB(300, 100, 400, 200), 0xFF0000);
    // Assembled by hand because Add makes plain FakePageObjects. The raw pointer is taken before
    // the move and stays usable while the container keeps the object.
    auto container = std::make_unique<TOnSlideContainer>(&Doc());
    container->SetClassFactory(&factory);
    container->SetNewChild(&Doc());
    auto object = std::make_unique<MenuPageObject>();
    object->SetBounds(TRect::FromLTRB(100, 100, 200, 200));
    MenuPageObject *table = object.get();
    container->SetContainee(std::move(object));
    TOnSlideContainer &held = *Doc().AdoptContainer(std::move(container));
    held.SetParentSlide(Doc().Slides().GetCurrentSlide());
    held.SetVisible(true);

    QMenu none;
    // An object without a menu of its own gives false and leaves the passed menu empty.
    EXPECT_FALSE(window->FillObjectPopupMenu(plain, none));
    EXPECT_TRUE(none.actions().isEmpty());

    QMenu menu;
    ASSERT_TRUE(window->FillObjectPopupMenu(held, menu));
    const QList<QAction *> actions = menu.actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_TRUE(actions[2]->isChecked());
    actions[2]->trigger();
    EXPECT_EQ(table->medians, 1);
    // What an entry raises is shown, as for every command of the window.
    actions[3]->trigger();
    EXPECT_TRUE(notifier.Texts().contains(QStringLiteral("no such column")));

    // Its own menu does not keep it from taking the mouse in place.
    QTest::mouseClick(window->PageArea(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
    EXPECT_EQ(held.GetResizeMakerState(), cs_ActiveInPlace);
    EXPECT_EQ(table->mouseDowns, 1);
    // Outside a press no object can start a drag.
    EXPECT_FALSE(StartSelectionDrag(std::make_unique<QMimeData>()));
}

TEST_F(LayoutWindowFixture, MenusHoldTheirEntriesInOrder)
{
    QStringList fcsFile;
    for (QAction *a : window->FcsFileMenu()->actions())
        fcsFile << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(fcsFile, (QStringList{"Open", "Save", "Save As", "Export", "-", "File List", "Next", "Previous", "-",
                                    "Change File", "-", "View Header", "Files in Memory"}));
    // Like the edit menu, this one is refreshed by hand; with no file open, Export is off while
    // the header entry stays on.
    window->UpdateFcsFileMenu();
    EXPECT_FALSE(window->Action(QStringLiteral("Export1"))->isEnabled());
    EXPECT_TRUE(window->Action(QStringLiteral("mniFcsHeader"))->isEnabled());
    EXPECT_EQ(window->Action(QStringLiteral("mniNextSel"))->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Right));

    window->Action(QStringLiteral("mniNextSel"))->trigger();
    // Comparing the whole list also shows that building and refreshing the menus raised no
    // message.
    EXPECT_EQ(notifier.Texts(), QStringList{QStringLiteral("No files in the file list")});
}

TEST_F(LayoutWindowFixture, UntitledLayoutIsSavedUnderTheNameChosenInTheSaveDialog)
{
    const QString chosen = QDir(folder.path()).filePath(QStringLiteral("chosen.cqy"));
    QString title;
    // The dialog is answered once it shows; one that is not ours is closed so the save returns.
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *dialog = qobject_cast<TsaveLayoutForm *>(modal);
        if (!dialog) {
            if (auto *other = qobject_cast<QDialog *>(modal))
                other->reject();
            return;
        }
        title = dialog->windowTitle();
        // Typed without an extension; the saved name is expected to end in .cqy.
        dialog->Frame()->edtfilename->setText(QStringLiteral("chosen"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnSave")), Qt::LeftButton);
    });
    QString name;
    // Set beforehand so that the cleared flag after the save is the save's doing.
    Doc().GetUndoManager()->SetModified(true);
    ASSERT_TRUE(Doc().saveLayoutFile(name, nullptr, folder.path(), false)) << notifier.Texts().join('\n').toStdString();
    EXPECT_EQ(title, QStringLiteral("Save Layout"));
    EXPECT_EQ(name, chosen);
    EXPECT_EQ(Doc().LayoutFileName, chosen);
    EXPECT_TRUE(QFileInfo::exists(chosen));
    EXPECT_FALSE(Doc().GetUndoManager()->Modified());

    // Cancel in the dialog writes nothing.
    QTimer::singleShot(0, [] {
        if (QWidget *dialog = QApplication::activeModalWidget())
            qobject_cast<QDialog *>(dialog)->reject();
    });
    name.clear();
    // The layout has a name by now, yet with true as the last argument the dialog is shown again.
    // Rejecting it makes the save return false and leaves the name, cleared just above, empty.
    EXPECT_FALSE(Doc().saveLayoutFile(name, nullptr, folder.path(), true));
    EXPECT_TRUE(name.isEmpty());
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.cqy")}, QDir::Files), QStringList{QStringLiteral("chosen.cqy")});
}
} // namespace
