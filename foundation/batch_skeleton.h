#pragma once

#include "foundation/int_persistent.h"

#include <QString>

// Where a batch step writes its files and how each is named: "#" in the skeleton stands
// for the iteration number. Published outputDir and fileNameSkel, in that order.
class TBatchDirFileSkel : public tIntPersistent
{
public:
    QString outputDir;
    QString fileNameSkel;

    void Assign(const TBatchDirFileSkel &source)
    {
        outputDir = source.outputDir;
        fileNameSkel = source.fileNameSkel;
    }
    void Assign(const tIntPersistent &source) override;

    // Checks folder and skeleton in a fixed order and stops at the first problem, whose
    // message it returns. May create the output folder (it then stays). The trial name of
    // iteration 1 is probed inside the output folder.
    bool Validate(QString &message) const;

    // Full path of the file of iteration n.
    QString FileNameOfIteration(int n) const;

    QString ClassName() const override { return QStringLiteral("TBatchDirFileSkel"); }
    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;
};
