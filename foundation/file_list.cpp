/*
 * Scans the list from the front, so the first of equal names wins.
 */
#include "foundation/file_list.h"

int FileListIndexOf(const QStringList &fileList, const QString &name)
{
    for (qsizetype i = 0; i < fileList.size(); ++i)
        if (fileList.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}
