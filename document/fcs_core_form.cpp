/*
 * Ties a page object to one data file and keeps that file's name, which is what gets streamed and
 * looked up in file lists. SetFcs takes the identifier from the manager, so the manager must be
 * set first. Next and previous queries share one position lookup.
 */
#include "document/fcs_core_form.h"

#include "fcsdata/fcs_file.h"
#include "fcsdata/fcs_manager.h"
#include "foundation/file_list.h"
#include "foundation/layout_interfaces.h"

void Tfcscoreform::SetFcs(Tfcs *fcs)
{
    // A null file on an unbound object also returns here, which keeps the name that ReadProperty
    // took from the stream.
    if (fcs == m_fcs)
        return;
    m_fcsID = m_fcsManager && fcs ? m_fcsManager->IdOfFcs(fcs) : -1;
    m_fcs = fcs;
    m_fileName = fcs ? fcs->FileName : QString();
}

QString Tfcscoreform::FileName() const
{
    return m_fcs ? m_fcs->FileName : m_fileName;
}

void Tfcscoreform::ContaineeEnter()
{
    Tcoreform::ContaineeEnter();
    if (IBaseLayout *layout = GetNewChild())
        layout->RefreshFilesInMemory();
}

bool Tfcscoreform::UsesFcsFile(const Tfcs *fcs) const
{
    return fcs && fcs == m_fcs;
}

void Tfcscoreform::CollectFcsFiles(QStringList &list, int)
{
    if (m_fcs)
        list.append(m_fcs->FileName);
}

int Tfcscoreform::PositionIn(const QStringList &fileList) const
{
    return m_fcs ? FileListIndexOf(fileList, m_fcs->FileName) : -1;
}

bool Tfcscoreform::HasNextFiles(const QStringList &fileList, int step, bool) const
{
    const int i = PositionIn(fileList);
    // Position 2 in a list of 5 with step 2 gives 4 < 5, so true; step 3 gives 5, so false. The
    // 64-bit sum cannot overflow.
    return i >= 0 && qint64(i) + step < fileList.size();
}

bool Tfcscoreform::HasPrevFiles(const QStringList &fileList, int step, bool) const
{
    const int i = PositionIn(fileList);
    return i >= 0 && qint64(i) - step >= 0;
}

void Tfcscoreform::WriteProperties(TWriter &writer)
{
    Tcoreform::WriteProperties(writer);
    writer.WriteStringProperty(QStringLiteral("filename"), FileName());
}

bool Tfcscoreform::ReadProperty(const QString &name, TReader &reader)
{
    if (name == QLatin1String("filename")) {
        m_fileName = reader.ReadString();
        return true;
    }
    return Tcoreform::ReadProperty(name, reader);
}
