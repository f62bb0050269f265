/*
 * Tests the form that shows and edits the header of a data file. Loading fills the form's own
 * Working copy; edits in the fields, the parameter grid and the amplification boxes go to that
 * copy, and the source keeps its keywords. The tests read the results back from Working, from the
 * widgets, from the clipboard or from a printed PDF. Modal dialogs block their caller, so the
 * answer to one is scheduled before the call that opens it.
 */
#include "fcsdata/ui/header_form.h"
#include "fcsdata/ui/keyword_dialog.h"
#include "fcsdata/ui/keyword_folder.h"

#include "dialog_driver.h"
#include "support/recording_notifier.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kFile = QStringLiteral(CQ_TESTDATA_DIR "/fcs/gml2_set1__data1.fcs");

class HeaderFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Tests compare against facts of this real file, so nothing useful can follow if it does
        // not load.
        ASSERT_TRUE(source.LoadFromFile(kFile, true));
        // The form needs this folder to open the keyword dialog; one test points it elsewhere to
        // provoke the error.
        form.KeywordDir = DefaultKeywordDir();
    }

    RecordingNotifier notifier;
    Tfcs source;
    THeaderForm form;
};

TEST_F(HeaderFormTest, ShowsTheFileFactsKeywordsAndParameters)
{
    form.LoadFromFcs(source);
    EXPECT_EQ(form.windowTitle(), "Header for: gml2_set1__data1.fcs");
    EXPECT_EQ(form.FactText("Number of Parameters:"), "8");
    EXPECT_EQ(form.FactText("Number of Events:"), "13367");
    EXPECT_EQ(form.FactText("Storage Fomat:"), "Unsigned Binary Integers");
    EXPECT_EQ(form.FactText("Storage Mode:"), "List");
    EXPECT_EQ(form.FactText("Size (bytes):"), QString::number(QFileInfo(kFile).size()));
    EXPECT_FALSE(form.FactText("Creation Date:").isEmpty());
    EXPECT_EQ(form.Edit("CYT")->text(), "FACSCalibur");
    EXPECT_EQ(form.Edit("BTIM")->text(), "16:31:33");
    // Row 0 and column 0 hold the headings, so a column index equals the parameter number. For
    // parameter 3, row 1 shows the name, row 2 the long name and row 3 the range.
    QTableWidget *grid = form.ParamGrid();
    ASSERT_EQ(grid->columnCount(), 9);
    EXPECT_EQ(grid->item(0, 0)->text(), "Parm #");
    EXPECT_EQ(grid->item(1, 3)->text(), "FL1-H");
    EXPECT_EQ(grid->item(2, 3)->text(), "CD4 FITC");
    EXPECT_EQ(grid->item(3, 3)->text(), "1024");
    // The boxes are numbered from 1 like the parameters.
    EXPECT_EQ(form.AmpChoice(3)->currentText(), "4 Dcd");
    EXPECT_EQ(form.AmpChoice(1)->currentText(), "Lin");
    // OK stays disabled until something is edited; filling the form must not count as an edit.
    EXPECT_FALSE(form.OkButton()->isEnabled());
}

TEST_F(HeaderFormTest, StorageTextsAndAMissingMode)
{
    // Known codes are spelled out, unknown ones such as "Q" and "Z" appear as they are, and a
    // missing mode gives an empty text.
    const struct
    {
        const char *datatype;
        const char *mode;
        const char *format;
        const char *modeText;
    } cases[] = {
        {"D", nullptr, "Double Precision Floating Point", ""},
        {"F", "U", "Single Precision Floating Point", "Uncorrelated Single Parameter Histogram"},
        {"A", "C", "ASCII", "Correlated multiparamter histogram"},
        {"Q", "Z", "Q", "Z"},
    };
    for (const auto &c : cases) {
        Tfcs fcs;
        // With $PAR=0 no parameter keywords are needed, which keeps these in-memory files minimal.
        fcs.SetKeywords({"$PAR=0", QStringLiteral("$DATATYPE=") + c.datatype});
        if (c.mode)
            fcs.SetKeywordValue("$MODE", c.mode);
        THeaderForm f;
        f.LoadFromFcs(fcs);
        EXPECT_EQ(f.FactText("Storage Fomat:"), c.format);
        EXPECT_EQ(f.FactText("Storage Mode:"), c.modeText);
        EXPECT_EQ(f.FactText("Size (bytes):"), "") << "no file, no file facts";
    }
}

TEST_F(HeaderFormTest, AmpChosenWithTheMouseWritesTheKeywordAndEnablesOk)
{
    form.LoadFromFcs(source);
    form.show();
    QComboBox *amp = form.AmpChoice(2);
    ASSERT_TRUE(amp);
    // The list opens with a click and its "3 Dcd" entry is clicked.
    QTest::mouseClick(amp, Qt::LeftButton);
    QAbstractItemView *view = amp->view();
    ASSERT_TRUE(view->isVisible());
    // The list ignores a release that comes too soon after it opened.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // Index 2 is the "3 Dcd" entry. Choosing it stores "3,0" in $P2E, as the checks below show.
    const QRect rect = view->visualRect(view->model()->index(2, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(amp->currentText(), "3 Dcd");
    EXPECT_EQ(form.Working.GetKeywordValue("$P2E"), "3,0");
    EXPECT_TRUE(form.OkButton()->isEnabled());
    EXPECT_TRUE(form.Working.Modified);
    // The choice went to the working copy; the loaded file still has its linear setting.
    EXPECT_EQ(source.GetKeywordValue("$P2E"), "0,0");
}

TEST_F(HeaderFormTest, EditsWriteTheirKeywordsAndReadOnlyRowsTakeNoTyping)
{
    form.LoadFromFcs(source);
    form.show();
    QLineEdit *src = form.Edit("SRC");
    // Selecting everything first makes the typed text replace the old value instead of being added
    // to it.
    src->selectAll();
    QTest::keyClicks(src, "Blood");
    EXPECT_EQ(form.Working.GetKeywordValue("$SRC"), "Blood") << "the \"$\" keyword is changed";
    EXPECT_TRUE(form.OkButton()->isEnabled());
    QTest::keyClicks(form.Edit("COM"), "new");
    EXPECT_EQ(form.Working.GetKeywordValue("COM"), "new");

    QTableWidget *grid = form.ParamGrid();
    // These rows must refuse both typing and selection.
    for (int row : {0, 3, 5})
        EXPECT_FALSE(grid->item(row, 1)->flags() & (Qt::ItemIsEditable | Qt::ItemIsSelectable)) << row;
    // Setting an item's text raises the same change signal as typing, so it takes the path of a
    // real edit. Row 1, column 1 is the name of parameter 1.
    grid->item(1, 1)->setText("Forward");
    EXPECT_EQ(form.Working.GetKeywordValue("$P1N"), "Forward");
    // Column 2 stands for parameter 2, and the keyword of this row is written without a "$".
    grid->item(11, 2)->setText("550");
    EXPECT_EQ(form.Working.GetKeywordValue("P2V"), "550");
}

TEST_F(HeaderFormTest, DateTakesTwoAndFourDigitYearsAndEmptyMasksReadEmpty)
{
    const struct
    {
        const char *date;
        const char *shown;
    } cases[] = {{"23-Aug-02", "23-Aug-02"}, {"01-JAN-2020", "01-JAN-2020"}, {"", ""}};
    for (const auto &c : cases) {
        Tfcs fcs;
        fcs.SetKeywords({"$PAR=0", "$BTIM=16:31:33"});
        if (*c.date)
            fcs.SetKeywordValue("$DATE", c.date);
        THeaderForm f;
        f.LoadFromFcs(fcs);
        // The date field has an input mask, which pads unused places with blanks and keeps its
        // separators. Blanks are removed before comparing, so an empty date reads "--".
        EXPECT_EQ(f.Edit("DATE")->text().remove(' '), QString(c.shown).isEmpty() ? "--" : c.shown) << c.date;
    }
    Tfcs fcs;
    fcs.SetKeywords({"$PAR=0", "$DATE=01-JAN-2020", "$ETIM=10:00:00"});
    form.LoadFromFcs(fcs);
    form.show();
    QLineEdit *date = form.Edit("DATE");
    date->setFocus();
    date->selectAll();
    // The dashes are not typed: the mask supplies them, and "05FEB1999" is stored as
    // "05-FEB-1999".
    QTest::keyClicks(date, "05FEB1999");
    EXPECT_EQ(form.Working.GetKeywordValue("$DATE"), "05-FEB-1999");
    // An end time cleared by the user removes the keyword rather than storing "::".
    QLineEdit *end = form.Edit("ETIM");
    end->setFocus();
    end->selectAll();
    QTest::keyClick(end, Qt::Key_Delete);
    EXPECT_EQ(form.Working.GetKeywordValue("$ETIM"), "");
    // An empty value could also come from a keyword stored with no text, so the raw lines are
    // searched to show that the keyword itself is gone.
    EXPECT_FALSE(form.Working.Keywords.join('\n').contains("ETIM"));
}

TEST_F(HeaderFormTest, CancelLeavesTheSourceAsItWas)
{
    const QStringList before = source.Keywords;
    form.LoadFromFcs(source);
    form.Edit("SRC")->setText("x");
    // Has to come before Execute, which does not return until the dialog is closed.
    AnswerNext<THeaderForm>(false);
    EXPECT_FALSE(form.Execute());
    EXPECT_EQ(source.Keywords, before);
    EXPECT_FALSE(source.Modified);
}

TEST_F(HeaderFormTest, UntrustedTextIsShownLiterally)
{
    Tfcs fcs;
    fcs.SetKeywords({"$PAR=0", "$COM=<b>x</b>", "$DATATYPE=<i>I</i>"});
    form.LoadFromFcs(fcs);
    EXPECT_EQ(form.Edit("COM")->text(), "<b>x</b>");
    // A QLabel left on its automatic format would render such a text as rich text and hide the
    // tags, so the format must be plain.
    for (QLabel *label : form.findChildren<QLabel *>())
        if (label->text() == "<i>I</i>")
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

TEST_F(HeaderFormTest, AllKeywordsTakesTheDialogsKeywordsBack)
{
    form.LoadFromFcs(source);
    // Scheduled first because AllKeywordsClicked blocks while the dialog is open. The lambda edits
    // one value as a user would and then accepts.
    WhenShown<Tkeyworddlg>([](Tkeyworddlg &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "View keywords - edit mode");
        for (int row = 0; row < dialog.Grid()->rowCount(); ++row)
            if (dialog.Grid()->item(row, 0)->text() == "$CYT")
                dialog.Grid()->item(row, 1)->setText("Other");
        dialog.accept();
    });
    form.AllKeywordsClicked();
    EXPECT_EQ(form.Working.GetKeywordValue("$CYT"), "Other");
    EXPECT_EQ(form.Edit("CYT")->text(), "Other");
    EXPECT_TRUE(form.OkButton()->isEnabled());

    // With no explanation file in the folder the dialog cannot be filled. The form must turn that
    // error into a message and not let it escape from the click handler.
    form.KeywordDir = "/nowhere/";
    form.AllKeywordsClicked();
    ASSERT_FALSE(notifier.Texts().isEmpty());
    EXPECT_TRUE(notifier.Texts().last().startsWith("Could not launch keyword dialog.  The error was "));
}

TEST_F(HeaderFormTest, CopyPutsTheKeywordLinesOnTheClipboard)
{
    form.LoadFromFcs(source);
    form.CopyToClipboardClicked();
    // One keyword per line, in the order of the file.
    EXPECT_EQ(QApplication::clipboard()->text().split('\n'), source.Keywords);
}

// Returns the text of a PDF; the "-" argument sends it to standard output. If the tool fails to
// start the result is empty, so the checks that look for text fail.
QString PdfText(const QString &pdf)
{
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(30000);
    // The PDF may set "fi" and "fl" as ligatures.
    return QString::fromUtf8(p.readAllStandardOutput()).replace(QChar(0xFB01), "fi").replace(QChar(0xFB02), "fl");
}

// Reads the page count from the "Pages:" line, whose label is six characters long: "Pages:   2"
// gives 2. Without such a line the result is -1, which no check accepts.
int PdfPages(const QString &pdf)
{
    QProcess p;
    p.start("pdfinfo", {pdf});
    p.waitForFinished(30000);
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

TEST_F(HeaderFormTest, PrintsTitleDateAndEveryKeywordLine)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdfinfo").isEmpty())
        GTEST_SKIP() << "poppler tools are not installed";
    QTemporaryDir dir;
    const QString pdf = dir.path() + "/header.pdf";
    // Stands in for the print dialog. Every call makes a new printer for the same path, so the
    // second print below replaces the first PDF.
    auto toPdf = [pdf](QWidget *) {
        auto printer = std::make_unique<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return printer;
    };
    Tfcs fcs;
    fcs.FileName = "/data/short.fcs";
    fcs.SetKeywords({"$PAR=0", "$COM=<b>x</b>", "$SRC=blood"});
    form.SetPrinterProvider(toPdf);
    form.LoadFromFcs(fcs);
    form.PrintClicked();
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("Keywords for file /data/short.fcs")) << text.toStdString();
    EXPECT_TRUE(text.contains("Printed on "));
    for (const QString &line : fcs.Keywords)
        EXPECT_TRUE(text.contains(line)) << line.toStdString();
    EXPECT_EQ(PdfPages(pdf), 1);

    QStringList many = {"$PAR=0"};
    // Together with $PAR this makes 301 lines, too many for one page. Finding the last one,
    // KEY299, shows that the text continues over the page break instead of being cut off.
    for (int i = 0; i < 300; ++i)
        many << QStringLiteral("KEY%1=value %1").arg(i);
    fcs.SetKeywords(many);
    THeaderForm longForm;
    longForm.SetPrinterProvider(toPdf);
    longForm.LoadFromFcs(fcs);
    longForm.PrintClicked();
    EXPECT_GE(PdfPages(pdf), 2);
    EXPECT_TRUE(PdfText(pdf).contains("KEY299=value 299"));
    EXPECT_TRUE(notifier.messages.isEmpty());
}

TEST_F(HeaderFormTest, CancelledPrintDialogPrintsNothing)
{
    // A null printer is how the provider reports a cancelled print dialog; the form must accept it
    // without a message.
    form.SetPrinterProvider([](QWidget *) { return std::unique_ptr<QPrinter>(); });
    form.LoadFromFcs(source);
    form.PrintClicked();
    EXPECT_TRUE(notifier.messages.isEmpty());
}

} // namespace
