// The Insert, View and Edit menus of a layout window with the program's own classes: which
// entries are enabled as the menus open, what their commands make, and which drags the page
// takes.

#include "document/core_form.h"
#include "document/layout_fcs_files.h"
#include "document/on_slide_container.h"
#include "document/picture_clipboard.h"
#include "document/slide_manager.h"
#include "document/ui/file_list_form.h"
#include "document/ui/layout_window.h"
#include "document/ui/page_object_ui_registry.h"
#include "pageobjects/useroptions/user_options.h"
#include "shell/class_registries.h"
#include "support/recording_notifier.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
const QString kFile = QStringLiteral(CQ_TESTDATA_DIR "/fcs/gml2_set1__data1.fcs");

// Each test gets a fresh window with no choosers and no toolbar link; a test hands in the ones it
// needs. options is passed by address, so a test can change a setting later and the next command
// follows it. It is declared before window and so outlives it.
class LayoutWindowMenus : public ::testing::Test
{
protected:
    LayoutWindowMenus() : window(&Registries().Factory), doc(window.Document())
    {
        options.SetDefaults();
        options.FileName = QDir(folder.path()).filePath(QStringLiteral("user.cfg"));
        doc.SetUserOptions(&options);
        window.resize(900, 700);
        window.show();
        QApplication::processEvents();
    }
    static TClassRegistries &Registries()
    {
        // One set of registries serves all tests. Besides the factory for the windows, its Ui part
        // supplies the in-place editor in the data grid test.
        static TClassRegistries registries = [] {
            TClassRegistries r;
            FillClassRegistries(r);
            return r;
        }();
        return registries;
    }
    // These helpers dereference the action without a check, so the name must be one the window
    // knows.
    bool Enabled(const char *name) { return window.Action(QString::fromLatin1(name))->isEnabled(); }
    bool Checked(const char *name) { return window.Action(QString::fromLatin1(name))->isChecked(); }
    void Trigger(const char *name) { window.Action(QString::fromLatin1(name))->trigger(); }

    RecordingNotifier notifier;
    QTemporaryDir folder;
    TUserOptions options;
    TLayoutWindow window;
    tnewchild &doc;
};

TEST_F(LayoutWindowMenus, InsertMenuEnablingAndItsPlotCommands)
{
    ASSERT_NE(doc.Slides().GetCurrentSlide(), nullptr);
    // View1Click refreshes the Insert menu and View3Click the View menu. The tests call them in
    // place of opening the menu, and enabled or checked states are read only after such a call.
    window.View1Click();
    for (const char *name : {"mniNewSlide", "mniInsert2DPlot", "mniInsertHistogram", "mniInsertData",
                             "mniInsertTextBox"})
        EXPECT_TRUE(Enabled(name)) << name;
    EXPECT_FALSE(Enabled("mniInsertPicture")); // no picture chooser was handed in

    // The 2D plot dialog, scripted: two files, one of them missing.
    options.alwaysopendlg = true;
    const QString missing = QDir(folder.path()).filePath(QStringLiteral("gone.fcs"));
    // Starts at a value the command does not pass, so the later check for 2 also proves that the
    // chooser ran.
    uint8_t askedKind = 255;
    window.Set2DPlotChooser([&](uint8_t kind, QList<TPlotEntry> &entries) {
        askedKind = kind;
        entries = {TPlotEntry{kFile, 1, 2, {}}, TPlotEntry{missing, 1, 2, {}}};
        return true;
    });
    Trigger("mniInsertContour");
    EXPECT_EQ(askedKind, 2);
    // Two entries went in and one container came out: a file that fails to load is skipped and
    // does not stop the rest of the command.
    ASSERT_EQ(doc.Containers().size(), 1u);
    EXPECT_EQ(doc.GetUndoManager()->GetUndoCaption(), QStringLiteral("Open 2D Plot"));
    // The reader says why, then the command which file it left out.
    EXPECT_EQ(notifier.Texts().filter(QStringLiteral("Could not load ")),
              QStringList{QStringLiteral("Could not load ") + missing});

    // The histogram without its dialog: of the current data file.
    options.alwaysopendlg = false;
    // No dialog asks for a file now, so this relies on the contour plot above having loaded one.
    Trigger("mniInsertHistogram");
    EXPECT_EQ(doc.Containers().size(), 2u);
    EXPECT_EQ(doc.GetUndoManager()->GetUndoCaption(), QStringLiteral("Open Histogram"));

    // On the master page no new page.
    Trigger("mniToggleMasterSlide");
    window.View1Click();
    EXPECT_FALSE(Enabled("mniNewSlide"));
    window.View3Click();
    EXPECT_TRUE(Checked("mniToggleMasterSlide"));
    // The second toggle leaves the master page again; the check mark is read after another
    // refresh.
    Trigger("mniToggleMasterSlide");
    window.View3Click();
    EXPECT_FALSE(Checked("mniToggleMasterSlide"));
    // Pictures are written only when the variable is set. Its value is the window picture's file
    // name, and each menu adds its title to it: shot.png and a title T give shot.png_T.png.
    if (const QByteArray out = qgetenv("CQ_LAYOUT_MENUS_PNG"); !out.isEmpty()) {
        window.grab().save(QString::fromLocal8Bit(out));
        for (QMenu *menu : {window.InsertMenu(), window.ViewMenu(), window.EditMenu()}) {
            menu->popup(window.mapToGlobal(QPoint(40, 30)));
            // Lets the popup be laid out and painted before it is grabbed.
            QApplication::processEvents();
            menu->grab().save(QString::fromLocal8Bit(out) + QLatin1Char('_') + menu->title() + QStringLiteral(".png"));
            menu->hide();
        }
    }
}

TEST_F(LayoutWindowMenus, ViewMenuShowsAndTogglesTheMainWindowsToolbars)
{
    window.View3Click();
    EXPECT_FALSE(Enabled("mniViewTlbStandard")); // no main window
    EXPECT_TRUE(Enabled("mniPageSorter"));
    // Stands in for the main window's toolbars, indexed 0 for Standard, 1 for Ins and 2 for Gat.
    // Toggling 1 and 2 turns true, false, true into true, true, false.
    bool shown[3] = {true, false, true};
    // The first function reads a bar's visibility for the check marks, the second sets it when an
    // entry is triggered. Both refer to the local array, so the link is of use only within this
    // test.
    window.SetToolbarLink({[&](int bar) { return shown[bar]; }, [&](int bar, bool value) { shown[bar] = value; }});
    window.View3Click();
    EXPECT_TRUE(Checked("mniViewTlbStandard"));
    EXPECT_FALSE(Checked("mniViewTlbIns"));
    EXPECT_TRUE(Checked("mniViewTlbGat"));
    Trigger("mniViewTlbIns");
    Trigger("mniViewTlbGat");
    EXPECT_TRUE(shown[1]);
    EXPECT_FALSE(shown[2]);
}

TEST_F(LayoutWindowMenus, InsertPictureRunsTheChooserAndPlacesTheLinkedPicture)
{
    const QString png = QDir(folder.path()).filePath(QStringLiteral("dot.png"));
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    // The picture is inserted as a link, so a real file must exist under the name the chooser
    // returns.
    ASSERT_TRUE(image.save(png));
    int asked = 0;
    window.SetPictureChooser([&](QString &name, bool &link) {
        ++asked;
        name = png;
        link = true;
        return true;
    });
    window.View1Click();
    ASSERT_TRUE(Enabled("mniInsertPicture"));
    Trigger("mniInsertPicture");
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(doc.Containers().size(), 1u);
    Tcoreform *picture = doc.Containers().front()->Containee();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetClassCode(), ct_picture);
    EXPECT_EQ(picture->GetObjectTypeName(), QStringLiteral("Picture"));
    // The whole insertion counts as a single undo step.
    EXPECT_EQ(doc.GetUndoManager()->Count(), 1);

    // Cancel in the dialog places nothing.
    window.SetPictureChooser([](QString &, bool &) { return false; });
    // The chooser was replaced by one that returns false, so the count stays at the one picture
    // placed before.
    Trigger("mniInsertPicture");
    EXPECT_EQ(doc.Containers().size(), 1u);
}

TEST_F(LayoutWindowMenus, InsertDataMakesAGridWhoseTableShowsWhileItIsEditedInPlace)
{
    // The maker is static and so shared by all layout windows. The lambda captures nothing and
    // finds the editor through the shared registries by the form's class code.
    TLayoutWindow::SetInPlaceEditorMaker([](QObject *object, QWidget *parent) -> QWidget * {
        // A cross cast from QObject to the item interface. It gives null for an object that is no
        // contained item, and then, as for a class without a registered editor, no editor is made.
        const auto *form = dynamic_cast<const IContainedItem *>(object);
        const TPageObjectUiRegistry::TEntry *entry = form ? Registries().Ui.Find(form->GetClassCode()) : nullptr;
        return entry && entry->InPlaceEditor ? entry->InPlaceEditor(object, parent) : nullptr;
    });
    options.alwaysopendlg = false;
    doc.FcsFiles().OpenFcs(kFile, 0);
    window.View1Click();
    Trigger("mniInsertData");
    ASSERT_EQ(doc.Containers().size(), 1u);
    TOnSlideContainer &grid = *doc.Containers().front();
    EXPECT_EQ(grid.Containee()->GetObjectTypeName(), QStringLiteral("Data Form"));
    // Inserting the grid does not open its table; that takes the activation below.
    EXPECT_EQ(window.InPlaceEditor(), nullptr);

    // A click activates the grid in place: its table lies over the container.
    grid.MouseDown(Qt::LeftButton, Qt::NoModifier, 5, 5);
    EXPECT_EQ(grid.GetResizeMakerState(), cs_ActiveInPlace);
    // The editor follows the container's state only when this is called, so it is repeated after
    // each change of state: it makes the table for an active grid and removes it for a deselected
    // one.
    window.SyncInPlaceEditor();
    QWidget *editor = window.InPlaceEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->objectName(), QStringLiteral("grdData"));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->width(), grid.Width());

    // Deselected, the table goes.
    grid.SetResizeMakerState(cs_NotSelected);
    window.SyncInPlaceEditor();
    EXPECT_EQ(window.InPlaceEditor(), nullptr);
    // Clears the static maker so that it does not carry over into later tests.
    TLayoutWindow::SetInPlaceEditorMaker(nullptr);
}

TEST_F(LayoutWindowMenus, AlignAndCopyAsPictureRunFromTheEditMenu)
{
    Tfcs *file = doc.FcsFiles().OpenFcs(kFile, 0);
    ASSERT_NE(file, nullptr);
    // The two plots differ in both right side (230 and 500) and top (30 and 90), so the checks
    // after aligning can tell a horizontal move from a vertical one.
    TOnSlideContainer *a = doc.insert1DPlot(TRect::FromLTRB(30, 30, 230, 180), {-1, -1}, *file, nullptr);
    doc.FcsFiles().OpenFcs(kFile, 0);
    TOnSlideContainer *b = doc.insert1DPlot(TRect::FromLTRB(300, 90, 500, 240), {-1, -1}, *file, nullptr);
    ASSERT_TRUE(a && b);
    // Clears whatever selection the insertions left, since copying as a picture must be disabled
    // with nothing selected.
    doc.SetSelectionState(cs_NotSelected);
    window.UpdateEditMenu();
    EXPECT_FALSE(Enabled("mniCopyAsPicture"));

    a->SetResizeMakerState(cs_Selected);
    b->SetResizeMakerState(cs_Selected);
    window.UpdateEditMenu();
    ASSERT_TRUE(Enabled("mniEditAlign"));
    window.SetAlignChooser([](uint8_t &horizontal, uint8_t &vertical) {
        horizontal = 3; // right sides
        vertical = 0;
        return true;
    });
    Trigger("mniEditAlign");
    EXPECT_EQ(a->BoundsRect().Right, b->BoundsRect().Right);
    // A vertical choice of 0 leaves the tops as they were, so they must still differ.
    EXPECT_NE(a->BoundsRect().Top, b->BoundsRect().Top);
    EXPECT_EQ(doc.GetUndoManager()->GetUndoCaption(), QStringLiteral("Align"));

    options.clipCopyMode = pfMetafile;
    window.UpdateEditMenu();
    ASSERT_TRUE(Enabled("mniCopyAsPicture"));
    Trigger("mniCopyAsPicture");
    // In the metafile mode the picture is offered on the clipboard as SVG.
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(QString::fromLatin1(kSvgMimeType)));
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join('\n').toStdString();
}

TEST_F(LayoutWindowMenus, OnlyThisLayoutsFileListIsADragSource)
{
    // Built from the same factory, so the two file lists differ only in the window they belong to.
    TLayoutWindow other(&Registries().Factory);
    // Takes a widget inside the file list window, not that window itself, so a drag that starts in
    // a nested child has to be recognised too.
    QWidget *own = window.FileListWindow().findChild<QWidget *>();
    QWidget *foreign = other.FileListWindow().findChild<QWidget *>();
    ASSERT_TRUE(own && foreign);
    EXPECT_TRUE(window.AcceptsDragSource(own));
    EXPECT_FALSE(window.AcceptsDragSource(foreign));
    // Qt reports a null source for a drag that comes from another application.
    EXPECT_FALSE(window.AcceptsDragSource(nullptr));
    // Belonging to the same layout window is not enough; the source must lie in its file list.
    EXPECT_FALSE(window.AcceptsDragSource(window.PageArea()));
}
} // namespace
