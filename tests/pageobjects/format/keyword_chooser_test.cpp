#include "pageobjects/ui/keyword_chooser.h"

#include "fcsdata/fcs_file.h"
#include "fcsdata/ui/keyword_dialog.h"
#include "support/recording_notifier.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{
// Presses a button of the keyword dialog once it shows.
void PressWhenShown(const char *button, bool &shown)
{
    QTimer::singleShot(0, [button, &shown] {
        auto *dialog = qobject_cast<Tkeyworddlg *>(QApplication::activeModalWidget());
        shown = dialog != nullptr;
        if (dialog)
            dialog->findChild<QPushButton *>(QString::fromLatin1(button))->click();
    });
}
} // namespace

// The program's keyword dialog answers the choosers of titles, legends and tracking items: the
// file's keywords with the preselected one chosen; OK gives it, Cancel nothing. Without a
// folder the explanations that come with the program are used.
TEST(KeywordDialogChooser, GivesTheChosenKeywordsOnOkAndNothingOnCancel)
{
    RecordingNotifier notifier;
    IKeywordChooser *previous = SetKeywordChooser(nullptr);
    InstallKeywordDialog();
    Tfcs fcs;
    fcs.FileName = QStringLiteral("/data/x.fcs");
    fcs.SetKeywords({"$BYTEORD=1,2,3,4", "$PAR=1", "$P1B=16", "$P1N=FSC", "$SRC=first", "$COM=note"});
    TKeywordChoice choice;
    choice.files = {&fcs};
    choice.preselected = {QStringLiteral("$SRC")};

    bool shown = false;
    PressWhenShown("btnOK", shown);
    EXPECT_EQ(KeywordChooser().Choose(choice, nullptr), QStringList{QStringLiteral("$SRC")});
    EXPECT_TRUE(shown);

    PressWhenShown("btnCancel", shown);
    EXPECT_TRUE(KeywordChooser().Choose(choice, nullptr).isEmpty());
    EXPECT_TRUE(shown);
    EXPECT_TRUE(notifier.messages.isEmpty());
    SetKeywordChooser(previous);
}
