/*
 * Drives a small wizard through its buttons and compares a journal of the page protocol. The
 * wizard asks its subclass to show a page by index and direction; the subclass builds the page,
 * hands it over as content and deletes it when it is left. Asking for the index after the last
 * page is how the wizard ends successfully. Modal runs are steered by clicks queued before the
 * dialog is executed.
 */
#include "foundation/ui/wizard_form.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Other widget tests of this program may have made the application already.
void EnsureApp()
{
    // QApplication keeps references to argc and argv for its whole life, so they are static and
    // not local to the call.
    static int argc = 1;
    static char name[] = "test_foundation";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        static QApplication app(argc, argv);
}

// Two pages; the journal records what the framework asked, so the order of the protocol shows.
class TwoPageWizard : public TWizardForm
{
public:
    QStringList journal;
    // A QPointer turns null when the page is deleted, which lets the tests watch its lifetime.
    QPointer<TfrmWizardContent> page;

protected:
    void ShowPage(int index, TWizardDirection direction) override
    {
        journal << QStringLiteral("show %1 %2").arg(index).arg(direction == TWizardDirection::Forward ? "f" : "b");
        // Pages 0 and 1 exist. Next on page 1 asks for index 2, which builds nothing and finishes
        // the wizard, so the journal ends with "show 2 f" and no "enter 2".
        if (index > 1) {
            Finish();
            return;
        }
        auto *content = new RecordingPage(journal, index);
        content->SetTitle(QStringLiteral("Page %1").arg(index), QStringLiteral("explanation"));
        page = content;
        // Set again for each page, so the caption of the Next button is right after going back as
        // well.
        SetLastPage(index == 1);
        SetContent(content);
    }
    void LeavePage(TWizardDirection direction) override
    {
        // The base class goes first, while the page still exists; after the delete its LeavePage
        // could no longer be called.
        TWizardForm::LeavePage(direction);
        delete page;
    }

private:
    // Records when it is entered and left. It writes into the wizard's own journal by reference,
    // so these entries fall in sequence with the "show" entries.
    class RecordingPage : public TfrmWizardContent
    {
    public:
        RecordingPage(QStringList &journal, int index) : m_journal(journal), m_index(index) {}
        void EnterPage() override { m_journal << QStringLiteral("enter %1").arg(m_index); }
        void LeavePage() override { m_journal << QStringLiteral("leave %1").arg(m_index); }

    private:
        QStringList &m_journal;
        int m_index;
    };
};

class WizardForm : public ::testing::Test
{
protected:
    // Runs before the test body, because no widget may be created without an application object.
    WizardForm() { EnsureApp(); }
};

TEST_F(WizardForm, WindowAndFirstPage)
{
    TwoPageWizard wizard;
    EXPECT_EQ(wizard.windowTitle(), "Wizard");
    EXPECT_EQ(wizard.size(), QSize(550, 465));
    EXPECT_FALSE(wizard.windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(wizard.btnNext->isDefault());
    // No page is chosen until the window is shown; show() then brings up page 0.
    EXPECT_EQ(wizard.PageIndex(), -1);

    wizard.show();
    EXPECT_EQ(wizard.journal, QStringList({"show 0 f", "enter 0"}));
    ASSERT_TRUE(wizard.page);
    // The page fills the window above the button group, one pixel short of it.
    EXPECT_EQ(wizard.page->geometry(), QRect(0, 0, wizard.width(), wizard.grpButtons->y() - 1));
    EXPECT_EQ(wizard.btnNext->text(), "&Next >");
}

TEST_F(WizardForm, NextOnTheLastPageFinishes)
{
    TwoPageWizard wizard;
    // Execute does not return until the wizard closes, so the clicks are queued beforehand and run
    // once its event loop is going.
    QTimer::singleShot(0, &wizard, [&] {
        wizard.btnNext->click();
        EXPECT_EQ(wizard.btnNext->text(), "&Finish");
        wizard.btnNext->click();
    });
    EXPECT_TRUE(wizard.Execute());
    EXPECT_TRUE(wizard.Finished());
    EXPECT_EQ(wizard.journal,
              QStringList({"show 0 f", "enter 0", "leave 0", "show 1 f", "enter 1", "leave 1", "show 2 f"}));
}

TEST_F(WizardForm, CancelLeavesThePageAndFails)
{
    TwoPageWizard wizard;
    QTimer::singleShot(0, &wizard, [&] {
        wizard.btnNext->click();
        // Going back builds page 0 anew, which the journal shows as "show 0 b" followed by a
        // second "enter 0".
        wizard.btnBack->click();
        // Cancel leaves the current page like any other move, hence the last "leave 0".
        wizard.btnCancel->click();
    });
    EXPECT_FALSE(wizard.Execute());
    EXPECT_FALSE(wizard.Finished());
    EXPECT_EQ(wizard.journal, QStringList({"show 0 f", "enter 0", "leave 0", "show 1 f", "enter 1", "leave 1",
                                           "show 0 b", "enter 0", "leave 0"}));
    EXPECT_FALSE(wizard.page) << "the page exists only while shown";
}

TEST_F(WizardForm, PageBlocksAndAllowsNextWithStatus)
{
    TwoPageWizard wizard;
    wizard.show();
    ASSERT_TRUE(wizard.page);
    wizard.page->EnableNext(false, QStringLiteral("x"));
    EXPECT_FALSE(wizard.btnNext->isEnabled());
    EXPECT_EQ(wizard.lblStatus->text(), "x");
    EXPECT_EQ(wizard.lblStatus->palette().color(QPalette::WindowText), QColor(Qt::red));
    // Bottom left: inside the button group, left of the buttons.
    EXPECT_EQ(wizard.lblStatus->parentWidget(), wizard.grpButtons);
    EXPECT_LT(wizard.lblStatus->x(), wizard.btnBack->x());

    // Allowing the button with an empty text also clears the earlier message.
    wizard.page->EnableNext(true, QString());
    EXPECT_TRUE(wizard.btnNext->isEnabled());
    EXPECT_TRUE(wizard.lblStatus->text().isEmpty());

    wizard.page->EnableBack(false, QStringLiteral("y"));
    EXPECT_FALSE(wizard.btnBack->isEnabled());
    // Both buttons share the one status label.
    EXPECT_EQ(wizard.lblStatus->text(), "y");
}

TEST_F(WizardForm, PageLivesOnlyWhileShown)
{
    TwoPageWizard wizard;
    wizard.show();
    // A pointer of its own is needed, since wizard.page is overwritten with the second page.
    QPointer<TfrmWizardContent> first = wizard.page;
    wizard.btnNext->click();
    EXPECT_FALSE(first);
    ASSERT_TRUE(wizard.page);
    EXPECT_EQ(wizard.Content(), wizard.page.data());
    EXPECT_EQ(wizard.PageIndex(), 1);
}

} // namespace
