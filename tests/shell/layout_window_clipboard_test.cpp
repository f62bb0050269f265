// The Edit menu of a layout window with the program's own classes: the clipboard commands
// are offered for a selected plot, copy and paste it through the application's clipboard,
// and the grouping and page commands run from their entries.

#include "document/clipboard_payload.h"
#include "document/layout_fcs_files.h"
#include "document/on_slide_container.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "document/ui/layout_window.h"
#include "pageobjects/useroptions/user_options.h"
#include "shell/class_registries.h"
#include "support/recording_notifier.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
TEST(LayoutWindowClipboard, EditMenuCopiesAndPastesASelectedPlot)
{
    TClassRegistries registries;
    FillClassRegistries(registries);
    RecordingNotifier notifier;
    QTemporaryDir folder;
    TUserOptions options;
    options.SetDefaults();
    options.FileName = QDir(folder.path()).filePath(QStringLiteral("user.cfg"));
    TLayoutWindow window(&registries.Factory);
    tnewchild &doc = window.Document();
    doc.SetUserOptions(&options);
    window.resize(900, 700);
    window.show();
    QApplication::processEvents();
    QApplication::clipboard()->clear();

    Tfcs *file = doc.FcsFiles().OpenFcs(QStringLiteral(CQ_TESTDATA_DIR "/fcs/gml2_set1__data1.fcs"), 0);
    ASSERT_NE(file, nullptr);
    TOnSlideContainer *hist = doc.insert1DPlot(TRect::FromLTRB(30, 30, 250, 200), {-1, -1}, *file, nullptr);
    ASSERT_NE(hist, nullptr);
    doc.SetSelectionState(cs_NotSelected);
    hist->SetResizeMakerState(cs_Selected);

    window.UpdateEditMenu();
    QAction *copy = window.Action(QStringLiteral("mniEditCopy"));
    QAction *paste = window.Action(QStringLiteral("mniEditPaste"));
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_FALSE(paste->isEnabled()); // nothing of ours on the clipboard yet
    copy->trigger();
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(QString::fromLatin1(kObjectsMimeType)));

    window.UpdateEditMenu();
    EXPECT_TRUE(paste->isEnabled());
    EXPECT_EQ(paste->text(), QStringLiteral("Paste 1D Plot"));
    paste->trigger();
    EXPECT_EQ(doc.Containers().size(), 2u);
    EXPECT_TRUE(window.Autorecovery().Allowed);

    // Both selected: they group under one identifier from the Grouping entry.
    doc.SetSelectionState(cs_Selected);
    window.UpdateEditMenu();
    QAction *group = window.Action(QStringLiteral("mniGroup"));
    ASSERT_TRUE(group->isEnabled());
    group->trigger();
    EXPECT_NE(doc.Containers()[0]->GetGroupID(), -1);
    EXPECT_EQ(doc.Containers()[0]->GetGroupID(), doc.Containers()[1]->GetGroupID());

    QApplication::processEvents();
    if (const QByteArray out = qgetenv("CQ_LAYOUT_CLIPBOARD_PNG"); !out.isEmpty())
        window.grab().save(QString::fromLocal8Bit(out));
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join('\n').toStdString();
}
} // namespace
