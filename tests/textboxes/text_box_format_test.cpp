// The data-file text box's "Format" command: the files and container options it applies, the
// undo item it records, Preview and Cancel, and the dialog itself driven offscreen.

#include "document/container_options.h"
#include "document/on_slide_container.h"
#include "fcsdata/fcs_file.h"
#include "pageobjects/fcs_rich_edit_core_form.h"
#include "pageobjects/ui/basic_format_form.h"
#include "pageobjects/ui/fcs_rich_format_dialog.h"
#include "pageobjects/ui/image_options_size_frame.h"
#include "plot_fixture.h"
#include "support/dialog_driver.h"
#include "support/fake_surface.h"
#include "support/format_dialog_checks.h"
#include "support/recording_notifier.h"

#include <QDir>
#include <QPicture>
#include <QListWidget>
#include <gtest/gtest.h>
#include <optional>

namespace
{
// With the text that Place sets, the result is the name of the file now linked first, which makes
// it a check on order as well as on content.
QString Shown(TRichEditCoreForm &box)
{
    QPicture picture;
    box.getMetafile(picture, nullptr);
    return box.DisplayPlainText();
}

// Stands in for the windows' dialog: the script edits the copies and answers OK or Cancel.
class ScriptedFormatDialog : public IFcsRichFormatDialog
{
public:
    // Must be set before Execute, since calling an empty std::function throws. A dialog whose
    // Files are handed directly to applyFormatChanges needs none.
    std::function<bool(ScriptedFormatDialog &)> script;
    bool Execute() override { return script(*this); }
};

class TextBoxFormat : public PlotFixture
{
protected:
    TextBoxFormat()
    {
        // A fixed 96 by 96 keeps the size page independent of the screen the test runs on.
        TFrmImgOptionsSize::SetPixelsPerInchSource([] { return QPointF(96, 96); });
    }
    ~TextBoxFormat() override
    {
        // These three hooks are static and would otherwise reach into later tests.
        TFcsRichEditCoreForm::SetFormatDialogFactory(nullptr);
        TFcsRichFormatDialog::SetRunner(nullptr);
        TFrmImgOptionsSize::SetPixelsPerInchSource(nullptr);
        // The box goes before the files it names.
        container.reset();
    }
    // Builds a container holding one box with the given files. The container owns the box, so the
    // returned reference is good until the fixture resets it. Call it once per test: a second call
    // would destroy the first container while the surface still lists its pointer.
    TFcsRichEditCoreForm &Place(const QStringList &fileNames)
    {
        container = std::make_unique<TOnSlideContainer>(&surface);
        container->SetNewChild(&layout);
        auto made = std::make_unique<TFcsRichEditCoreForm>();
        // Taken before the unique_ptr is moved into the container; moving it does not move the
        // box.
        TFcsRichEditCoreForm &box = *made;
        box.SetNewChild(&layout);
        box.SetUserOptions(&user);
        box.updateIfInvisible = true;
        box.SetInternalID(7);
        // Both get the same bounds, 310 - 10 = 300 wide and 100 - 20 = 80 high, the size the
        // dialog is later expected to receive.
        box.SetBounds(TRect::FromLTRB(10, 20, 310, 100));
        container->SetBounds(TRect::FromLTRB(10, 20, 310, 100));
        container->SetContainee(std::move(made));
        surface.containers.append(container.get());
        // The key has to agree with the internal ID given to the box above.
        layout.objects[7] = container.get();
        for (const QString &name : fileNames)
            EXPECT_TRUE(box.AddFile(name)) << name.toStdString();
        // The token refers to file 1 of the box, so the shown text changes whenever another file
        // becomes the first.
        box.SetText(QStringLiteral("<FcsKeyword:1:$CYQL_FILENAME>"));
        return box;
    }
    void Script(std::function<bool(ScriptedFormatDialog &)> script)
    {
        // Each call of the factory makes a new dialog with a copy of the script. Scripts that
        // capture test variables by reference are fine because the command runs while the test
        // body does.
        TFcsRichEditCoreForm::SetFormatDialogFactory([script] {
            auto dialog = std::make_unique<ScriptedFormatDialog>();
            dialog->script = script;
            return dialog;
        });
    }
    static QString Control(int n) { return TestDataPath(QStringLiteral("fcs/controls/060909.00%1").arg(n)); }
    // Returns a copy, because callers pass the temporary result of PopupMenu, which is gone after
    // the statement.
    static std::optional<TPopupEntry> Entry(const TPopupMenu &menu, const QString &caption)
    {
        for (const TPopupEntry &e : menu)
            if (e.caption == caption)
                return e;
        return std::nullopt;
    }

    FakeSurface surface;
    std::unique_ptr<TOnSlideContainer> container;
    RecordingNotifier notifier;
};

TEST_F(TextBoxFormat, TheMenuEntryNeedsADialog)
{
    TFcsRichEditCoreForm &box = Place({Control(1)});
    std::optional<TPopupEntry> format = Entry(box.PopupMenu(), QStringLiteral("Format"));
    ASSERT_TRUE(format);
    EXPECT_FALSE(format->enabled);
    Script([](ScriptedFormatDialog &) { return false; });
    // The menu is fetched again, as the first entry was a copy made when no factory was installed.
    format = Entry(box.PopupMenu(), QStringLiteral("Format"));
    ASSERT_TRUE(format);
    EXPECT_TRUE(format->enabled);
    EXPECT_TRUE(bool(format->handler));
}

TEST_F(TextBoxFormat, TheDialogIsGivenTheFilesAndTheContainersOptions)
{
    TFcsRichEditCoreForm &box = Place({Control(1), Control(2)});
    bool asked = false;
    Script([&](ScriptedFormatDialog &d) {
        asked = true;
        EXPECT_EQ(d.Files.size(), 2);
        // ASSERT macros need a function that returns void, so the script guards the element access
        // with an if instead.
        if (d.Files.size() == 2) {
            EXPECT_EQ(d.Files[0].name, Control(1));
            // Positions count from 1 and tell where a file stood in the box when the dialog
            // opened.
            EXPECT_EQ(d.Files[0].position, 1);
            EXPECT_EQ(d.Files[1].name, Control(2));
            EXPECT_EQ(d.Files[1].position, 2);
        }
        EXPECT_NE(d.ContainerOptions, nullptr);
        EXPECT_EQ(d.Width, 300);
        EXPECT_EQ(d.Height, 80);
        // False is Cancel, so no undo item may appear.
        return false;
    });
    box.mniFormatClick();
    EXPECT_TRUE(asked);
    EXPECT_EQ(layout.undo.Count(), 0);
}

// Removing, adding and reordering in one OK; the undo restores ids, options and loaded files.
TEST_F(TextBoxFormat, OkAppliesTheListAndItsUndoBringsTheFilesBackInPlace)
{
    TFcsRichEditCoreForm &box = Place({Control(1), Control(2), Control(3)});
    // The ID is taken while the file is still linked, to ask for the same loaded file after its
    // removal.
    const int32_t removedID = files.IdOfFcs(files.FindByName(Control(2)));
    Script([&](ScriptedFormatDialog &d) {
        // Take the second out, put the third first, add a new file and one that does not open.
        d.Files = {{Control(3), 3}, {Control(1), 1}, {Control(4), 0},
                   {QDir::temp().filePath(QStringLiteral("no-such-file.fcs")), 0}};
        d.ContainerOptions->LockAspectRatio = true;
        return true;
    });
    box.mniFormatClick();
    EXPECT_EQ(box.LinkedFileNames(), (QStringList{Control(3), Control(1), Control(4)}));
    EXPECT_TRUE(container->GetContainerOptions().LockAspectRatio);
    // One release query, for the one removed file.
    EXPECT_EQ(layout.saveQueries, QList<TQuerySaveButtons>{TQuerySaveButtons::YesNo});
    // The released file stays loaded for the undo.
    EXPECT_NE(files.FcsOfId(removedID), nullptr);
    EXPECT_EQ(Shown(box), Control(3));
    ASSERT_EQ(layout.undo.Count(), 1);
    EXPECT_EQ(layout.undo.GetItem(0)->Caption, QStringLiteral("Format Text Box"));

    // One undo has to reverse the removal, the new order, the added file and the container option
    // together.
    layout.undo.Undo();
    EXPECT_EQ(box.LinkedFileNames(), (QStringList{Control(1), Control(2), Control(3)}));
    EXPECT_FALSE(container->GetContainerOptions().LockAspectRatio);
    EXPECT_EQ(files.FindByName(Control(4)), nullptr) << "the added file is unloaded by the undo";
    EXPECT_EQ(Shown(box), Control(1));
}

TEST_F(TextBoxFormat, ADiscardedItemUnloadsTheReleasedFile)
{
    TFcsRichEditCoreForm &box = Place({Control(1), Control(2)});
    Script([&](ScriptedFormatDialog &d) {
        d.Files = {{Control(1), 1}};
        return true;
    });
    box.mniFormatClick();
    // Shows that the file is still loaded after OK, so it is clearing the undo list that unloads
    // it.
    ASSERT_NE(files.FindByName(Control(2)), nullptr);
    layout.undo.Clear();
    EXPECT_EQ(files.FindByName(Control(2)), nullptr);
    EXPECT_EQ(box.LinkedFileNames(), QStringList{Control(1)});
}

TEST_F(TextBoxFormat, AFileWhoseReleaseIsRefusedStaysLinkedAtTheEnd)
{
    TFcsRichEditCoreForm &box = Place({Control(1), Control(2), Control(3)});
    // The layout now refuses every release. Files 1 and 2, absent from the list, are therefore
    // kept and placed after the requested one: 3, 1, 2.
    layout.allowGiveUp = false;
    Script([&](ScriptedFormatDialog &d) {
        d.Files = {{Control(3), 3}};
        return true;
    });
    box.mniFormatClick();
    EXPECT_EQ(box.LinkedFileNames(), (QStringList{Control(3), Control(1), Control(2)}));
    // Yes to All is offered while further removed files follow.
    EXPECT_EQ(layout.saveQueries,
              (QList<TQuerySaveButtons>{TQuerySaveButtons::YesNoYesToAll, TQuerySaveButtons::YesNo}));
}

TEST_F(TextBoxFormat, PreviewsThenCancelLeaveTheBoxAsItWas)
{
    TFcsRichEditCoreForm &box = Place({Control(1), Control(2)});
    // Runs the whole command inside the helper, which checks that box, container and undo list
    // come out unchanged.
    ExpectFormatCancelLeavesObject(box, container.get(), &layout.undo, [&] {
        Script([&](ScriptedFormatDialog &d) {
            d.Files = {{Control(2), 2}, {Control(5), 0}};
            d.ContainerOptions->PercWidth = 150;
            d.FormatPreview();
            EXPECT_EQ(box.LinkedFileNames(), (QStringList{Control(2), Control(5)}));
            EXPECT_EQ(Shown(box), Control(2));
            EXPECT_FLOAT_EQ(container->GetContainerOptions().PercWidth, 150.0f);
            // A second preview starts from the box as it was.
            d.Files = {{Control(1), 1}, {Control(4), 0}};
            d.FormatPreview();
            EXPECT_EQ(box.LinkedFileNames(), (QStringList{Control(1), Control(4)}));
            // Control(5) was loaded by the first preview alone, so the second one has to unload it
            // as it goes back to the start.
            EXPECT_EQ(files.FindByName(Control(5)), nullptr);
            return false;
        });
        box.mniFormatClick();
    });
    EXPECT_EQ(box.LinkedFileNames(), (QStringList{Control(1), Control(2)}));
    EXPECT_EQ(files.FindByName(Control(4)), nullptr);
    EXPECT_EQ(Shown(box), Control(1));
}

TEST_F(TextBoxFormat, PreviewThenOkRecordsOneItem)
{
    TFcsRichEditCoreForm &box = Place({Control(1), Control(2)});
    Script([&](ScriptedFormatDialog &d) {
        d.Files = {{Control(2), 2}, {Control(4), 0}};
        // OK follows with the same edits already applied by the preview. The single undo item must
        // still lead back to the state before the preview, not to the previewed one.
        d.FormatPreview();
        return true;
    });
    box.mniFormatClick();
    EXPECT_EQ(box.LinkedFileNames(), (QStringList{Control(2), Control(4)}));
    ASSERT_EQ(layout.undo.Count(), 1);
    layout.undo.Undo();
    EXPECT_EQ(box.LinkedFileNames(), (QStringList{Control(1), Control(2)}));
    EXPECT_EQ(files.FindByName(Control(4)), nullptr);
}

TEST_F(TextBoxFormat, ApplyingIntoAnotherKindOfUndoItemRaises)
{
    TFcsRichEditCoreForm &box = Place({Control(1)});
    ScriptedFormatDialog dialog;
    dialog.Files = {{Control(1), 1}};
    // An undo item of another class, which cannot take in the format changes.
    tUndoFcsRichEditFcsChange wrong(box, 0, 1);
    try {
        box.applyFormatChanges(dialog, &wrong);
        // ADD_FAILURE records the failure without throwing, so the handler below does not catch
        // it.
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("invalid undo passed to TFcsRichEditCoreForm.applyFormatChanges"));
    }
    // Into a compound item, a "Format Text Box" is added at its end.
    TundoCollection collection(QStringLiteral("Drop"));
    // An empty list removes the last file too, so the box ends with none until the collection is
    // undone.
    dialog.Files = {};
    box.applyFormatChanges(dialog, &collection);
    ASSERT_EQ(collection.Items.Count(), 1);
    EXPECT_EQ(collection.Items.GetItem(0)->Caption, QStringLiteral("Format Text Box"));
    EXPECT_EQ(box.GetFcsCount(), 0);
    collection.Undo();
    EXPECT_EQ(box.LinkedFileNames(), QStringList{Control(1)});
}

// The windows' dialog: a file deleted on the "Fcs Files" page and a wider size, previewed
// and cancelled, leave the box; the same edits with OK are applied.
TEST_F(TextBoxFormat, TheDialogDrivenOffscreen)
{
    TFcsRichEditCoreForm &box = Place({Control(1), Control(2)});
    // Installs the real dialog where Script would install the scripted one.
    InstallFcsRichFormatDialog();
    // One set of edits serves both runs, and it has to end by clicking a button that closes the
    // form. It returns nothing, so ASSERT macros can be used inside.
    const auto edit = [&](TFormatFcsRichForm &form, bool ok) {
        DialogDriver d(&form);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Format Text Box"));
        EXPECT_EQ(d.Pages(), (QStringList{"tabSize", "tabBackround", "tabFcs"}));
        d.Type(QStringLiteral("spnWidthScale"), QStringLiteral("150"));
        form.grab().save(QDir::temp().filePath(QStringLiteral("cq_text_box_format_size.png")));
        d.ShowPage(QStringLiteral("tabFcs"));
        auto *list = form.findChild<QListWidget *>();
        ASSERT_NE(list, nullptr);
        // In the second run this also shows that the cancelled one gave the deleted file back.
        ASSERT_EQ(list->count(), 2);
        // Deletes the first row, so Control(2) is the file that remains.
        list->setCurrentRow(0);
        list->item(0)->setSelected(true);
        d.Click(QStringLiteral("btnDelete"));
        EXPECT_EQ(list->count(), 1);
        if (!ok) {
            d.Click(QStringLiteral("btnPreview"));
            EXPECT_EQ(box.LinkedFileNames(), QStringList{Control(2)});
        }
        form.grab().save(QDir::temp().filePath(QStringLiteral("cq_text_box_format.png")));
        d.Click(ok ? QStringLiteral("btnOk") : QStringLiteral("btnCancel"));
    };
    ExpectFormatCancelLeavesObject(box, container.get(), &layout.undo, [&] {
        TFcsRichFormatDialog::SetRunner([&](TFormatFcsRichForm &form) { edit(form, false); });
        box.mniFormatClick();
    });
    TFcsRichFormatDialog::SetRunner([&](TFormatFcsRichForm &form) { edit(form, true); });
    // As the windows' registry runs it.
    EXPECT_TRUE(FormatFcsRichBox(&box, nullptr));
    // The container is not itself a text box, so the call declines it. Were the dialog run again,
    // its list would no longer hold two files and the edits would fail.
    EXPECT_FALSE(FormatFcsRichBox(container.get(), nullptr));
    EXPECT_EQ(box.LinkedFileNames(), QStringList{Control(2)});
    EXPECT_FLOAT_EQ(container->GetContainerOptions().PercWidth, 150.0f);
    // The cancelled run left no item behind, so the one counted here belongs to OK.
    ASSERT_EQ(layout.undo.Count(), 1);
    layout.undo.Undo();
    EXPECT_EQ(box.LinkedFileNames(), (QStringList{Control(1), Control(2)}));
    EXPECT_EQ(notifier.messages.size(), 0);
}

} // namespace
