/*
 * Saves a three-page layout as a pptx deck and checks the result by opening the file with the
 * unzip tool. The fixture builds the pages and chooses the file name; each test adjusts the
 * settings, calls SavePagesAsDeck and then looks at the names of the parts in the archive. The
 * picture files made on the way stay on disk after the call and are listed in pictures, so the
 * fixture deletes them when a test ends.
 */
#include "document/layout_deck.h"
#include "batch/settings/ppt_convert_settings.h"
#include "layout_document_fixture.h"
#include "print_test_support.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace
{
class Deck : public LayoutDocumentFixture
{
protected:
    // The layout already has one page, so two more make the three that the loop fills.
    Deck()
    {
        doc->addnewslide(nullptr, nullptr, true);
        doc->addnewslide(nullptr, nullptr, true);
        for (int i = 0; i < 3; ++i)
            Add(std::make_unique<FakePageObject>(ct_picture), TRect::FromLTRB(10, 10, 60, 40), &Page(i));
        settings.fileName = folder.filePath("deck.pptx");
    }
    ~Deck() override
    {
        for (const QString &file : std::as_const(pictures))
            QFile::remove(file);
    }
    // The -Z1 option makes unzip print one entry name per line and nothing else.
    QStringList Parts() const
    {
        QStringList parts;
        for (const QString &line : RunTool("unzip", {"-Z1", settings.fileName}).split('\n', Qt::SkipEmptyParts))
            parts << line.trimmed();
        return parts;
    }
    int Slides() const
    {
        // The pattern is anchored at both ends, so relationship parts such as
        // ppt/slides/_rels/slide1.xml.rels are not counted as slides.
        return int(Parts().filter(QRegularExpression("^ppt/slides/slide\\d+\\.xml$")).size());
    }

    TPptConvertSettings settings;
    QStringList pictures;
};
} // namespace

TEST_F(Deck, EveryPageIsASlideOfThePrintableSizeWithItsPicturesAsEmf)
{
    SavePagesAsDeck(doc->Slides(), *doc->GetPrinterOptions(), settings, pictures);
    const QStringList parts = Parts();
    for (const char *part : {"[Content_Types].xml", "ppt/presentation.xml", "ppt/slideMasters/slideMaster1.xml",
                             "ppt/slides/slide1.xml", "ppt/slides/slide3.xml"})
        EXPECT_TRUE(parts.contains(part)) << part;
    EXPECT_EQ(Slides(), 3);
    EXPECT_GE(parts.filter(QRegularExpression("^ppt/media/.*\\.emf$")).size(), 1) << parts.join(' ').toStdString();
    EXPECT_TRUE(parts.filter(QRegularExpression("^ppt/media/.*\\.png$")).isEmpty());
    const TPrinterOptionsV2 &options = *doc->GetPrinterOptions();
    const QString presentation = RunTool("unzip", {"-p", settings.fileName, "ppt/presentation.xml"});
    // Sizes in the presentation part are whole numbers with 914400 units to the inch, so a width
    // of 8 inches would be written as 7315200.
    const QString size = QString("cx=\"%1\" cy=\"%2\"")
                             .arg(qint64(std::nearbyint(options.PrintableWidth() * 914400.0)))
                             .arg(qint64(std::nearbyint(options.PrintableHeight() * 914400.0)));
    EXPECT_TRUE(presentation.contains(size)) << size.toStdString() << "\n" << presentation.toStdString();
    EXPECT_GE(pictures.size(), 3);
    for (const QString &file : std::as_const(pictures))
        EXPECT_TRUE(file.endsWith(".emf")) << file.toStdString();
}

TEST_F(Deck, PageChoicesPickTheSlides)
{
    struct Case
    {
        uint8_t choice;
        int from, to, slides;
    };
    // Pages are counted from zero here, but from one in fromPage and toPage below.
    doc->GoToPage(1);
    // Choice 0 takes all pages, 1 the current one and 2 the range. The range 3-9 is cut to page 3
    // alone. The reversed range 3-2 gives no slides, and as the case before it left one slide in
    // the same file, the count of 0 shows that the old deck is gone.
    for (const Case &c : {Case{0, 0, 0, 3}, Case{1, 0, 0, 1}, Case{2, 2, 3, 2}, Case{2, 3, 9, 1}, Case{2, 3, 2, 0}}) {
        settings.pageChoice = c.choice;
        settings.fromPage = c.from;
        settings.toPage = c.to;
        SavePagesAsDeck(doc->Slides(), *doc->GetPrinterOptions(), settings, pictures);
        EXPECT_EQ(Slides(), c.slides) << int(c.choice) << " " << c.from << "-" << c.to;
    }
}

TEST_F(Deck, AnExistingFileIsReplacedAndSettingsCopy)
{
    // The old content is no archive, so slides can be listed only if it was replaced as a whole.
    QFile old(settings.fileName);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("not a deck");
    old.close();
    SavePagesAsDeck(doc->Slides(), *doc->GetPrinterOptions(), settings, pictures);
    EXPECT_EQ(Slides(), 3);

    TPptConvertSettings copy;
    settings.pageChoice = 2;
    settings.toPage = 4;
    settings.openAfterSave = true;
    copy.Assign(settings);
    EXPECT_EQ(copy.pageChoice, 2);
    EXPECT_EQ(copy.toPage, 4);
    EXPECT_TRUE(copy.openAfterSave);
    EXPECT_EQ(copy.fileName, settings.fileName);
    // Resets the choices but leaves the file name as it was.
    copy.SetDefaults();
    EXPECT_EQ(copy.pageChoice, 0);
    EXPECT_TRUE(copy.useBackground);
    EXPECT_FALSE(copy.openAfterSave);
    EXPECT_EQ(copy.fileName, settings.fileName);
}
