/*
 * Reads presentation parts out of a zip archive and runs external programs to convert and inspect
 * files. PicturesOf() parses a part and its relationship part through ParsePart() and joins the
 * two by relationship id. ConvertToPdfWithLibreOffice() goes through RunProgram(), which turns a
 * timeout or a bad exit into a failed assertion result for the caller to check.
 */
#include "support/office_test_support.h"

#include "platform/storage/zip_archive.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

pugi::xml_document ParsePart(const ZipArchive &archive, const QString &name)
{
    pugi::xml_document document;
    const QByteArray bytes = archive.Read(name);
    // A part that does not parse fails the test but does not stop it; the caller goes on with
    // whatever the document holds.
    EXPECT_TRUE(document.load_buffer(bytes.constData(), size_t(bytes.size()))) << name.toStdString();
    return document;
}

std::vector<PictureShape> PicturesOf(const ZipArchive &archive, const QString &part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    const QString folder = part.left(slash);
    // Relationships lie in a "_rels" folder beside the part: "ppt/slides/slide1.xml" has
    // "ppt/slides/_rels/slide1.xml.rels".
    const QString rels = folder + QStringLiteral("/_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
    const pugi::xml_document relationships = ParsePart(archive, rels);
    const pugi::xml_document document = ParsePart(archive, part);
    std::vector<PictureShape> shapes;
    // The search covers all depths, so pictures inside groups are found too. pugixml does not
    // resolve namespaces, so the prefixes must match literally.
    for (const pugi::xpath_node &pic : document.select_nodes("//p:pic")) {
        PictureShape shape;
        const pugi::xml_node xfrm = pic.node().child("p:spPr").child("a:xfrm");
        // Missing nodes and attributes read as zero in pugixml, so a picture without its own
        // transform gets an all-zero place.
        shape.place = {xfrm.child("a:off").attribute("x").as_llong(), xfrm.child("a:off").attribute("y").as_llong(),
                       xfrm.child("a:ext").attribute("cx").as_llong(), xfrm.child("a:ext").attribute("cy").as_llong()};
        const std::string id = pic.node().child("p:blipFill").child("a:blip").attribute("r:embed").value();
        const pugi::xml_node r = relationships.child("Relationships").find_child_by_attribute("Relationship", "Id", id.c_str());
        // Targets are relative to the part's folder: "../media/image1.png" seen from "ppt/slides"
        // becomes "ppt/media/image1.png".
        shape.target = QDir::cleanPath(folder + QLatin1Char('/') + QString::fromUtf8(r.attribute("Target").value()));
        shapes.push_back(shape);
    }
    return shapes;
}

bool HasProgram(const QString &name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}

::testing::AssertionResult RunProgram(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    // With error output merged in, the failure message below shows both streams.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // The wait also returns false when the program could not be started, so that case ends here
    // too. After a timeout the process is killed and awaited, so that it is not still running when
    // the QProcess is destroyed.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return ::testing::AssertionFailure() << program.toStdString() << " did not finish";
    }
    // The exit code means something only after a normal exit, so the status is tested first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return ::testing::AssertionFailure() << program.toStdString() << " failed: " << process.readAll().toStdString();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ConvertToPdfWithLibreOffice(const QString &fileName, const QString &folder,
                                                       QString &pdfName)
{
    // The folder is deleted when this object goes out of scope, so it has to outlive the soffice
    // run.
    QTemporaryDir profile;
    const ::testing::AssertionResult converted =
        RunProgram(QStringLiteral("soffice"),
                   {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                    QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                    QStringLiteral("--outdir"), folder, fileName},
                   240000);
    if (!converted)
        return converted;
    // Only the last suffix is dropped: "deck.v2.pptx" gives "deck.v2.pdf".
    pdfName = QDir(folder).filePath(QFileInfo(fileName).completeBaseName() + QStringLiteral(".pdf"));
    // An exit code of zero alone does not prove that the PDF was written.
    if (!QFileInfo::exists(pdfName))
        return ::testing::AssertionFailure() << "soffice wrote no " << pdfName.toStdString();
    return ::testing::AssertionSuccess();
}

// Only standard output is returned, so the text is empty when pdfinfo cannot be started.
QString PdfInfo(const QString &pdfName)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdfName});
    info.waitForFinished(60000);
    return QString::fromUtf8(info.readAllStandardOutput());
}
