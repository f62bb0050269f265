#include "document/data_folder_scan.h"

#include "fcsdata/fcs_file.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

constexpr int kNotDataFile = 3; // Tfcs::TestFile's answer for anything but FCS 1.0 to 3.0

bool NameBefore(const QString &a, const QString &b)
{
    const int byCase = QString::compare(a, b, Qt::CaseInsensitive);
    return byCase != 0 ? byCase < 0 : a < b;
}

bool IsDataFile(const QString &path)
{
    // Only regular files reach the test: opening a pipe would wait for its writer.
    if (!QFileInfo(path).isFile())
        return false;
    try {
        return Tfcs::TestFile(path) != kNotDataFile;
    } catch (...) {
        return false;
    }
}

} // namespace

QStringList ScanDataFolder(const QString &folder)
{
    // Without QDir::System the listing holds no pipes, sockets, devices or dangling links.
    const QDir dir(folder);
    QStringList names = dir.entryList(QDir::Files | QDir::Hidden, QDir::Unsorted);
    std::sort(names.begin(), names.end(), NameBefore);
    QStringList files;
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        if (IsDataFile(path))
            files << path;
    }
    return files;
}
