#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>

namespace {
// ../shared/testdata from the repository; a worktree that lives deeper (work/wt/<name>) finds
// the same folder further up.
QString TestDataRoot()
{
    const QString configured = QDir::cleanPath(QStringLiteral(CQ_TESTDATA_DIR));
    if (QFileInfo(configured).isDir())
        return configured;
    QDir dir(QStringLiteral(CQ_SOURCE_DIR));
    while (dir.cdUp()) {
        const QString candidate = dir.filePath(QStringLiteral("shared/testdata"));
        if (QFileInfo(candidate).isDir())
            return candidate;
    }
    return configured;
}
}

QString TestDataPath(const QString &relative)
{
    static const QString root = TestDataRoot();
    return QDir::cleanPath(root + QLatin1Char('/') + relative);
}
