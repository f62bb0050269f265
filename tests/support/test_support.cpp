#include "support/test_support.h"

#include <QDir>

QString TestDataPath(const QString &relative)
{
    return QDir::cleanPath(QStringLiteral(CQ_TESTDATA_DIR) + QLatin1Char('/') + relative);
}
