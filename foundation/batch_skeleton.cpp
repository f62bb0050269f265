/*
 * Builds the numbered output paths of a batch step and checks beforehand that folder and name
 * pattern can work. Validate tries the same path builder the batch uses, and the two strings are
 * also copied and streamed as properties.
 */
#include "foundation/batch_skeleton.h"

#include "foundation/file_routines.h"
#include "foundation/text_routines.h"

#include <QDir>

bool TBatchDirFileSkel::Validate(QString &message) const
{
    if (outputDir.isEmpty()) {
        message = QStringLiteral("Please specify an output directory.");
        return false;
    }
    // mkpath runs only when the folder is absent and creates missing parents too.
    if (!IsDirectory(outputDir) && !QDir().mkpath(outputDir)) {
        message = QStringLiteral("The output directory does not exist and could not be created.");
        return false;
    }
    if (fileNameSkel.isEmpty()) {
        message = QStringLiteral("Please specify an output file skeleton.");
        return false;
    }
    if (!fileNameSkel.contains(u'#')) {
        message = QStringLiteral("File skeleton needs a # to denote where the iteration number will appear");
        return false;
    }
    // Comes last because the trial path needs an existing folder and a skeleton with its mark.
    if (!IsUsableFileName(FileNameOfIteration(1))) {
        message = QStringLiteral("The current file skeleton will not generate a valid file name");
        return false;
    }
    return true;
}

QString TBatchDirFileSkel::FileNameOfIteration(int n) const
{
    // QDir::filePath returns an absolute name unchanged, so an absolute skeleton bypasses
    // outputDir.
    return QDir(outputDir).filePath(ReplaceIterationMark(fileNameSkel, n));
}

void TBatchDirFileSkel::Assign(const tIntPersistent &source)
{
    // Other source types go to the base class.
    if (const auto *skel = dynamic_cast<const TBatchDirFileSkel *>(&source))
        Assign(*skel);
    else
        tIntPersistent::Assign(source);
}

void TBatchDirFileSkel::WriteProperties(TWriter &writer)
{
    writer.WriteStringProperty(QStringLiteral("outputDir"), outputDir);
    writer.WriteStringProperty(QStringLiteral("fileNameSkel"), fileNameSkel);
}

bool TBatchDirFileSkel::ReadProperty(const QString &name, TReader &reader)
{
    if (name == QLatin1String("outputDir"))
        outputDir = reader.ReadString();
    else if (name == QLatin1String("fileNameSkel"))
        fileNameSkel = reader.ReadString();
    else
        return false;
    return true;
}
