/*
 * Clicks through the compensation wizard and the Automatic button of the compensation form as a
 * user would, using real FCS control files and no pixel checks. The first group of tests owns a
 * wizard directly and walks it from the template page over the parameter page to one control page
 * per ticked parameter. The second group opens the wizard modally from the form, so its script has
 * to be registered before the button is clicked. What the script enters then goes through the
 * calculation, and the form's terms are compared with those of a calculator fed by hand.
 */
#include "analysis/ui/wizard_auto_comp.h"

#include "analysis/gates/gate_manager.h"
#include "analysis/ui/compensation_form.h"
#include "analysis/ui/gate_formula_combo.h"
#include "comp_test_support.h"
#include "pageobjects/useroptions/user_options.h"
#include "support/qt_gtest_printers.h"
#include "support/recording_notifier.h"
#include "support/scripted_file_chooser.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Joins the path without checking it, so the tests can also build names that the wizard has to
// refuse.
QString Control(const QString &name)
{
    return ControlsDir() + "/" + name;
}

// The stains of the control files.
const QString kUnstained = Control("060909.001");
// These constants are built during static initialization, before main runs, so ControlsDir() must
// work without anything that main or a fixture sets up.
const QString kFL1 = Control("060909.002");
const QString kFL2 = Control("060909.003");
const QString kFL3 = Control("060909.005");

// The wizard is declared last. It is therefore built after the gates and options whose addresses
// it receives, and destroyed before them.
struct WizardFixture : ::testing::Test
{
    WizardFixture()
    {
        // The template is set before the form is shown; the first test expects to find it in the
        // edit field of the first page.
        wizard.SetTemplateFile(kFL1);
        wizard.SetGateManager(&gates);
        wizard.SetUserOptions(&options);
        wizard.show();
    }

    // QPushButton::click() does nothing on a disabled button. A Next that is not allowed leaves
    // the page as it is without an error, so the tests check the page or index afterwards.
    void Next() { wizard.btnNext->click(); }
    void Back() { wizard.btnBack->click(); }

    // The number of the parameter whose title names the channel, on the parameter page.
    int Parameter(const QString &channel) const
    {
        const QListWidget *list = wizard.ParametersPage()->lstParameters;
        // Parameters are numbered from 1 while list rows start at 0: a title in row 2 gives
        // parameter 3. The first title containing the channel wins.
        for (int k = 0; k < list->count(); ++k)
            if (list->item(k)->text().contains(channel))
                return k + 1;
        // ADD_FAILURE marks the test as failed but does not leave it, so the caller still gets a
        // value. 0 is no parameter number and stands for "not found".
        ADD_FAILURE() << "no parameter " << channel.toStdString();
        return 0;
    }
    void Tick(const QString &channel, bool on = true)
    {
        // Without the check on n, a missing channel would ask for item -1 and dereference a null
        // item.
        const int n = Parameter(channel);
        if (n > 0)
            wizard.ParametersPage()->lstParameters->item(n - 1)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    void Fill(const QString &unstained, const QString &stained, const QString &stainedGate = {})
    {
        // ControlPage() is null while another page is shown. The fatal assertion returns from Fill
        // alone; the calling test goes on with its next line.
        TwizAutoCompParmInfo *page = wizard.ControlPage();
        ASSERT_NE(page, nullptr);
        page->edtUnstained->setText(unstained);
        page->edtStained->setText(stained);
        // Leaving out the gate argument clears the stained formula. The unstained formula is not
        // touched here, which the proposal check in ControlPagesCheckTheirFiles relies on.
        page->cmbStainedGate->setEditText(stainedGate);
    }
    QString Status() const { return wizard.lblStatus->text(); }

    RecordingNotifier notifier;
    ScriptedFileChooser chooser;
    tgatemanager gates;
    TUserOptions options;
    TWizardAutoCompForm wizard;
};

TEST_F(WizardFixture, TemplatePageTakesOnlyDataFiles)
{
    EXPECT_EQ(wizard.windowTitle(), "Compensation Wizard");
    ASSERT_NE(wizard.TemplatePage(), nullptr);
    EXPECT_EQ(wizard.TemplatePage()->lblContentLabel->text(), "Select FCS File to Compensate");
    EXPECT_EQ(wizard.TemplatePage()->edtFile->text(), kFL1);
    EXPECT_FALSE(wizard.btnBack->isEnabled());
    EXPECT_TRUE(wizard.btnNext->isEnabled());

    QLineEdit *edit = wizard.TemplatePage()->edtFile;
    // Next is read right after setText, so the field has to be judged on each change of its text
    // and not first when the page is left.
    for (const QString &bad : {Control("comp_match"), Control("none.fcs"), ControlsDir()}) {
        edit->setText(bad);
        EXPECT_FALSE(wizard.btnNext->isEnabled()) << bad.toStdString();
    }

    chooser.Answer({Control("comp_match")});
    wizard.TemplatePage()->btnBrowse->click();
    EXPECT_EQ(notifier.Texts(), QStringList{Control("comp_match") + " is not a valid FCS file"});
    // The loop above left ControlsDir() in the field. A refused choice is reported and must not
    // replace what was there.
    EXPECT_EQ(edit->text(), ControlsDir());
    chooser.Answer({kFL2});
    wizard.TemplatePage()->btnBrowse->click();
    EXPECT_EQ(edit->text(), kFL2);
    EXPECT_TRUE(wizard.btnNext->isEnabled());
    EXPECT_EQ(chooser.requests[0].Filter, "All Files (*.*)|*.*|FCS Files (*.fcs)|*.fcs");

    Next();
    // The page is gone by now, so the wizard must have taken the path over from the edit field
    // when Next was clicked.
    EXPECT_EQ(wizard.TemplateFile(), kFL2);
    EXPECT_EQ(wizard.TemplatePage(), nullptr) << "a page lives only while shown";
}

TEST_F(WizardFixture, MoreThanOneParameterMustBeTicked)
{
    Next();
    ASSERT_NE(wizard.ParametersPage(), nullptr);
    EXPECT_TRUE(wizard.btnBack->isEnabled());
    EXPECT_EQ(wizard.btnNext->text(), "&Next >");
    EXPECT_FALSE(wizard.btnNext->isEnabled());
    Tick("FL1-H");
    EXPECT_FALSE(wizard.btnNext->isEnabled());
    Tick("FL2-H");
    EXPECT_TRUE(wizard.btnNext->isEnabled());
    // Going from two ticks back to one has to disable Next again, so the count must be taken on
    // unticking as well as on ticking.
    Tick("FL1-H", false);
    EXPECT_FALSE(wizard.btnNext->isEnabled());
}

TEST_F(WizardFixture, ControlPagesCheckTheirFiles)
{
    Next();
    Tick("FL1-H");
    Tick("FL2-H");
    Next();
    // There is one control per ticked parameter, made on leaving the parameter page.
    ASSERT_EQ(wizard.Controls().Count(), 2);
    EXPECT_TRUE(wizard.ControlPage()->lblStained->text().startsWith(
        "Enter the file that contains the single stained control for "));
    EXPECT_TRUE(wizard.ControlPage()->lblStained->text().contains("FL1-H"));
    EXPECT_EQ(wizard.btnNext->text(), "&Next >");
    Fill(kUnstained, kFL1, QStringLiteral("G1"));
    // Fill sets the stained formula only, so the unstained one is entered separately. The second
    // control must later propose this G2, not G1.
    wizard.ControlPage()->cmbUnstainedGate->setEditText(QStringLiteral("G2"));
    Next();
    ASSERT_EQ(wizard.ControlIndex(), 1);
    EXPECT_EQ(wizard.btnNext->text(), "&Finish");
    EXPECT_TRUE(wizard.ControlPage()->lblUnstained->text().contains("FL2-H"));
    // The second control proposes the first one's unstained file and formula.
    EXPECT_EQ(wizard.ControlPage()->edtUnstained->text(), kUnstained);
    EXPECT_EQ(wizard.ControlPage()->cmbUnstainedGate->currentText(), "G2");
    EXPECT_TRUE(wizard.ControlPage()->edtStained->text().isEmpty());

    // One pair of files on the second control page with the expected reaction. An empty status
    // means the pair is accepted and Next is enabled; back tells whether the Back button stays
    // enabled.
    struct Case
    {
        QString unstained;
        QString stained;
        QString status;
        bool back;
    };
    const QString missing = ControlsDir() + "/missing.fcs";
    // The extra "./" makes the text differ from kUnstained although both name the same file. A
    // plain string comparison would let this pair pass.
    const QString sameAgain = ControlsDir() + "/./060909.001";
    // An empty unstained file is accepted, an empty stained one is not; its message has two spaces
    // where the name would stand. kFL1 belongs to the first control already, and this duplicate
    // also disables Back. The accepted pair has to come last, because the steps after the loop
    // need working buttons and expect kFL2 to be kept.
    for (const Case &c : {Case{QString(), QString(), "The single stain file:  is not a valid FCS file", true},
                          Case{missing, kFL2, missing + " is not a valid FCS file", true},
                          Case{kUnstained, Control("comp_match"),
                               "The single stain file: " + Control("comp_match") + " is not a valid FCS file", true},
                          Case{kUnstained, sameAgain, "Single stain and autofluorescence files cannot be the same", true},
                          Case{kUnstained, kFL1, kFL1 + " is already used for another parameter", false},
                          Case{QString(), kFL2, QString(), true}, Case{kUnstained, kFL2, QString(), true}}) {
        SCOPED_TRACE((c.unstained + " | " + c.stained).toStdString());
        Fill(c.unstained, c.stained);
        EXPECT_EQ(Status(), c.status);
        EXPECT_EQ(wizard.btnNext->isEnabled(), c.status.isEmpty());
        EXPECT_EQ(wizard.btnBack->isEnabled(), c.back);
    }

    // Back shows the first control as it was entered.
    Back();
    ASSERT_EQ(wizard.ControlIndex(), 0);
    EXPECT_EQ(wizard.ControlPage()->edtUnstained->text(), kUnstained);
    EXPECT_EQ(wizard.ControlPage()->edtStained->text(), kFL1);
    EXPECT_EQ(wizard.ControlPage()->cmbStainedGate->currentText(), "G1");
    EXPECT_EQ(wizard.btnNext->text(), "&Next >");
    Next();
    EXPECT_EQ(wizard.ControlPage()->edtStained->text(), kFL2);
    // On the last control the same button reads Finish, so this click ends the wizard and hides
    // it.
    Next();
    EXPECT_TRUE(wizard.Finished());
    EXPECT_FALSE(wizard.isVisible());
    const tAutoCompensationInfo *second = wizard.Controls().Item(1);
    EXPECT_EQ(second->StainedFile, kFL2);
    EXPECT_EQ(second->UnstainedFile, kUnstained);
    // G2 was never typed on the second page. It arrived as the proposal and must be stored like an
    // entered formula.
    EXPECT_EQ(second->UnstainedGate, "G2");
}

TEST_F(WizardFixture, UntickedParameterLosesItsControl)
{
    Next();
    Tick("FL1-H");
    Tick("FL2-H");
    Tick("FL3-H");
    // The numbers are read while the parameter page is shown, since Parameter() uses that page and
    // it is null after Next.
    const int fl1 = Parameter("FL1-H"), fl3 = Parameter("FL3-H");
    Next();
    Fill(kUnstained, kFL1);
    Next();
    Fill(kUnstained, kFL2);
    // From the second control, the first Back leads to the first control and the next one to the
    // parameter page. The FL3-H control has not been visited and has no files yet.
    Back();
    Back();
    ASSERT_NE(wizard.ParametersPage(), nullptr);
    EXPECT_EQ(wizard.ParametersPage()->Ticked().size(), 3) << "the controls' parameters are ticked";
    Tick("FL2-H", false);
    Next();
    ASSERT_EQ(wizard.Controls().Count(), 2);
    EXPECT_EQ(wizard.Controls().Item(0)->Parameter, fl1);
    EXPECT_EQ(wizard.Controls().Item(0)->StainedFile, kFL1);
    // Controls are matched by parameter and not by position. With FL2-H gone, FL3-H moves to index
    // 1 and must not inherit kFL2 from the control that stood there.
    EXPECT_EQ(wizard.Controls().Item(1)->Parameter, fl3);
    EXPECT_TRUE(wizard.Controls().Item(1)->StainedFile.isEmpty());
    EXPECT_EQ(wizard.ControlIndex(), 0) << "page 2 starts at the first control";
}

TEST_F(WizardFixture, CancelIsNoFinish)
{
    Next();
    wizard.btnCancel->click();
    EXPECT_FALSE(wizard.Finished());
    EXPECT_EQ(wizard.ParametersPage(), nullptr);
}

// --- the definition dialog's Automatic ----------------------------------------------------------

struct AutomaticFixture : ::testing::Test
{
    AutomaticFixture()
    {
        set.SetDesc(QStringLiteral("Auto"));
        // A term that the two controls do not produce. Its disappearance shows that a finished
        // calculation replaced the set, its presence that a failed or cancelled one changed
        // nothing.
        set.SetItem(TTargetParm(9), TSourceParm(8), 0.3, true);
        form.SetOnLayout(&layout);
        form.SetUserOptions(&options);
        form.SetGateManager(&gates);
        form.SetCompensation(set);
        form.show();
    }

    // Drives the wizard through two controls: FL1-H and FL2-H, each against the unstained file.
    void ScriptWizard()
    {
        // The button click blocks while the wizard is modal, so this callback has to be registered
        // first and must bring the wizard to its end itself.
        OnNextModal<TWizardAutoCompForm>([this](TWizardAutoCompForm &w) {
            w.TemplatePage()->edtFile->setText(kFL1);
            w.btnNext->click();
            QListWidget *list = w.ParametersPage()->lstParameters;
            for (int k = 0; k < list->count(); ++k) {
                if (list->item(k)->text().contains("FL1-H") || list->item(k)->text().contains("FL2-H")) {
                    list->item(k)->setCheckState(Qt::Checked);
                    // Collected in list order as numbers starting at 1, for the tests to compare
                    // with the controls and the form's targets.
                    parameters << k + 1;
                }
            }
            w.btnNext->click();
            for (const QString &stained : {kFL1, kFL2}) {
                w.ControlPage()->edtUnstained->setText(kUnstained);
                w.ControlPage()->edtStained->setText(stained);
                // The first pass moves on to the second control, the second pass presses Finish
                // and closes the wizard.
                w.btnNext->click();
            }
        });
    }

    RecordingNotifier notifier;
    CompTestLayout layout;
    TUserOptions options;
    tgatemanager gates;
    tCompensation set;
    TCompensationForm form;
    QList<int> parameters;
};

TEST_F(AutomaticFixture, FinishGivesTheCalculatorsTerms)
{
    ScriptWizard();
    form.btnAutomatic->click();
    ASSERT_EQ(parameters.size(), 2);
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join('\n').toStdString();

    // The same two controls are given to a calculator directly. The expected terms come from it
    // and not from literals, so this test checks the way through the form and not the arithmetic.
    tAutoCompensationInfoList controls;
    for (int k = 0; k < 2; ++k) {
        tAutoCompensationInfo &info = controls.Add();
        info.Parameter = parameters[k];
        info.UnstainedFile = kUnstained;
        info.StainedFile = k == 0 ? kFL1 : kFL2;
    }
    tAutoCompensationCalculator calculator;
    calculator.SetOnLayout(&layout);
    calculator.SetGateManager(&gates);
    calculator.SetInfoList(controls);
    ASSERT_TRUE(calculator.calculateCompItems());
    const tCompensationCollection &expected = calculator.Result();
    ASSERT_EQ(expected.Count(), 2);
    // Equal counts, together with finding each expected term below, leave no room for the starting
    // term 9/8.
    ASSERT_EQ(form.Compensation().CompColl().Count(), expected.Count()) << "the old terms went";
    for (int i = 0; i < expected.Count(); ++i) {
        const tCompensationItem *e = expected.Item(i);
        tCompensationItemRec got;
        ASSERT_TRUE(form.Compensation().FindItem(TTargetParm(e->TargetParm), TSourceParm(e->SourceParm), got));
        EXPECT_EQ(got.SubPerc, e->SubPerc);
        EXPECT_EQ(got.Active, e->Active);
    }
    EXPECT_EQ(form.Targets(), parameters);
    EXPECT_TRUE(form.btnOK->isEnabled());
    // The local calculator is still alive here, so it too must have given up its control files at
    // the end of the calculation and not in its destructor.
    EXPECT_EQ(layout.manager.Count(), 0) << "the controls are released";
}

TEST_F(AutomaticFixture, CancelInTheProgressLeavesTheSet)
{
    ScriptWizard();
    // Cancels the calculation's progress dialog as soon as it shows.
    QTimer canceller;
    // Keeps the test from passing when no progress dialog ever appeared.
    bool cancelled = false;
    QObject::connect(&canceller, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *progress = qobject_cast<QProgressDialog *>(w); progress && progress->isVisible()) {
                progress->cancel();
                cancelled = true;
                canceller.stop();
            }
        }
    });
    // A zero interval fires whenever the event loop is idle, also inside the modal loops started
    // by the click. The ticks during the wizard find no progress dialog and do nothing.
    canceller.start(0);
    form.btnAutomatic->click();
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(form.Compensation().SameAs(set));
    EXPECT_FALSE(form.btnOK->isEnabled());
}

TEST_F(AutomaticFixture, CalculationErrorsAreShownAndChangeNothing)
{
    // A control that disappears between the wizard and the calculation.
    QTemporaryDir dir;
    // A copy in a temporary directory, so that the removal below does not touch the shared control
    // file.
    const QString vanishing = dir.filePath("060909.003");
    ASSERT_TRUE(QFile::copy(kFL2, vanishing));
    OnNextModal<TWizardAutoCompForm>([&](TWizardAutoCompForm &w) {
        w.TemplatePage()->edtFile->setText(kFL1);
        w.btnNext->click();
        QListWidget *list = w.ParametersPage()->lstParameters;
        // The first two rows are enough here; the error does not depend on which channels they
        // are.
        list->item(0)->setCheckState(Qt::Checked);
        list->item(1)->setCheckState(Qt::Checked);
        w.btnNext->click();
        w.ControlPage()->edtStained->setText(kFL1);
        w.btnNext->click();
        w.ControlPage()->edtStained->setText(vanishing);
        // Shows that the file was accepted while it existed. Removing it earlier would stop the
        // wizard at this page, and the calculation would never run.
        ASSERT_TRUE(w.btnNext->isEnabled());
        QFile::remove(vanishing);
        w.btnNext->click();
    });
    form.btnAutomatic->click();
    // The file manager may say why first; the calculation's own error comes last.
    ASSERT_FALSE(notifier.messages.isEmpty());
    EXPECT_EQ(notifier.Texts().last(), "The stained control " + vanishing + " could not be opened");
    EXPECT_TRUE(form.Compensation().SameAs(set));
    EXPECT_FALSE(form.btnOK->isEnabled());
}

} // namespace
