/*
 * Keeps an ordered list of paths whose front entry is the most recent. Text from disk passes
 * through Parse into the list, and Serialize turns the list back into bytes for saving. The menu
 * captions and the open positions both walk the same leading entries, so position i belongs to
 * caption i.
 */
#include "shell/recent_layouts.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

const QString TRecentLayouts::kFileName = QStringLiteral("fcshis.fci");

void TRecentLayouts::LoadFromFile(const QString &fileName)
{
    // Emptied before the open, so a failed load leaves nothing from an earlier one.
    m_items.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    m_items = Parse(file.readAll());
}

QStringList TRecentLayouts::Parse(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    // CR LF must come first in the pattern; otherwise each CR LF would split twice and add an
    // empty entry.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // The terminator of the last line leaves one empty piece behind it.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray TRecentLayouts::Serialize() const
{
    QByteArray out;
    for (const QString &item : m_items)
        out += item.toUtf8() + "\r\n";
    return out;
}

bool TRecentLayouts::SaveToFile(const QString &fileName) const
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(Serialize());
    // commit also fails when the write before it failed, so this one result covers both.
    return file.commit();
}

void TRecentLayouts::Add(const QString &fileName)
{
    if (fileName.isEmpty() || QFileInfo(fileName).fileName().startsWith(QStringLiteral("~~")))
        return;
    const qsizetype at = m_items.indexOf(fileName);
    if (at >= 0) {
        m_items.move(at, 0);
        return;
    }
    // One entry goes per addition: a list of 8 read from disk stays at 8.
    if (m_items.size() >= kMenuItems)
        m_items.removeLast();
    m_items.prepend(fileName);
}

QStringList TRecentLayouts::MenuCaptions() const
{
    QStringList captions;
    for (int i = 0; i < std::min<int>(kMenuItems, int(m_items.size())); ++i)
        captions << QStringLiteral("&%1 %2").arg(i + 1).arg(m_items[i]);
    return captions;
}

QString TRecentLayouts::PathOfCaption(const QString &caption)
{
    // Skips "&", one digit and a space, which holds while kMenuItems stays below 10.
    return caption.mid(3);
}

QList<int> TRecentLayouts::OpenPositions(const QStringList &openFiles) const
{
    QList<int> positions;
    for (int i = 0; i < std::min<int>(kMenuItems, int(m_items.size())); ++i)
        if (openFiles.contains(m_items[i]))
            positions << i;
    return positions;
}
