// tCompensation in the keywords of a data file (CQC_*), so that a file carries its own
// compensation. Numbers are written with "." and read with "." or ",": the keywords travel
// between machines whose locales differ.
#include "analysis/compensation/compensation.h"

#include "fcsdata/fcs_file.h"
#include "platform/format/number_format.h"
#include "platform/notify/notifier.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <map>
#include <set>

namespace
{

void CheckFcs(const Tfcs *fcs)
{
    if (!fcs)
        throw Exception(QStringLiteral("Invalid FCs passed to tCompensation.fcsHasComp"));
}

QString ItemKeyword(int index, const char *suffix)
{
    return QStringLiteral("CQC_%1%2").arg(index).arg(QLatin1String(suffix));
}

// The keyword values of a file (found through its keyword index), and the item indexes that
// occur among its keyword names.
class TFileKeywords
{
public:
    explicit TFileKeywords(const Tfcs &fcs) : m_fcs(fcs) {}
    QString Value(const QString &name) const { return m_fcs.GetKeywordValue(name); }
    // Item indexes that have at least one keyword, below the limit.
    std::set<int> ItemIndexes(int below) const
    {
        static const QRegularExpression item(QStringLiteral("^\\$?CQC_(\\d+)(TRG|SRC|ACT|SPERC)$"));
        std::set<int> indexes;
        for (const QString &line : m_fcs.Keywords) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            const QRegularExpressionMatch m = item.match((eq < 0 ? line : line.left(eq)).toUpper());
            bool ok = false;
            const int i = m.hasMatch() ? m.captured(1).toInt(&ok) : -1;
            if (ok && i < below)
                indexes.insert(i);
        }
        return indexes;
    }

private:
    const Tfcs &m_fcs;
};

bool ReadInteger(const QString &text, int32_t &value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

bool ReadBoolean(const QString &text, bool &value)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        value = t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        return true;
    }
    double number = 0;
    if (!TryStrToFloat(t, number))
        return false;
    value = number != 0;
    return true;
}

// All four keywords of one term, or nothing.
bool ReadFcsKeywords(const TFileKeywords &keywords, int index, tCompensationItem &item)
{
    int32_t target = 0, source = 0;
    bool active = false;
    double subPerc = 0;
    if (!ReadInteger(keywords.Value(ItemKeyword(index, "TRG")), target) ||
        !ReadInteger(keywords.Value(ItemKeyword(index, "SRC")), source) ||
        !ReadBoolean(keywords.Value(ItemKeyword(index, "ACT")), active) ||
        !TryStrToFloat(keywords.Value(ItemKeyword(index, "SPERC")), subPerc))
        return false;
    item.TargetParm = target;
    item.SourceParm = source;
    item.Active = active;
    item.SubPerc = subPerc;
    return true;
}

void ReportUnreadTerms(const Tfcs &fcs, int unread, int stored)
{
    const QString name = QFileInfo(fcs.FileName).fileName();
    Notifier().Warning(QStringLiteral("Compensation"),
                       QStringLiteral("%1 of the %2 compensation terms stored in %3 could not be read and were left out.")
                           .arg(unread)
                           .arg(stored)
                           .arg(name.isEmpty() ? QStringLiteral("the data file") : name));
}

void ReportUnreadSet(const Tfcs &fcs)
{
    const QString name = QFileInfo(fcs.FileName).fileName();
    Notifier().Warning(QStringLiteral("Compensation"),
                       QStringLiteral("The compensation stored in %1 could not be read: CQC_NUM or CQC_RAND is not a number.")
                           .arg(name.isEmpty() ? QStringLiteral("the data file") : name));
}

} // namespace

bool tCompensation::fcsHasComp(const Tfcs *fcs)
{
    CheckFcs(fcs);
    return !fcs->GetKeywordValue(QStringLiteral("CQC_VER")).isEmpty();
}

void tCompensation::StoreInFcsKeywords(Tfcs *fcs) const
{
    CheckFcs(fcs);
    fcs->SetKeywordValue(QStringLiteral("CQC_VER"), QStringLiteral("2"));
    fcs->SetKeywordValue(QStringLiteral("CQC_NUM"), QString::number(m_items.Count()));
    fcs->SetKeywordValue(QStringLiteral("CQC_DESC"), m_desc);
    fcs->SetKeywordValue(QStringLiteral("CQC_RAND"), FormatFloat(QStringLiteral("#0.0#######"), m_randomVal));
    for (int i = 0; i < m_items.Count(); ++i) {
        const tCompensationItem &item = *m_items.Item(i);
        fcs->SetKeywordValue(ItemKeyword(i, "TRG"), QString::number(item.TargetParm));
        fcs->SetKeywordValue(ItemKeyword(i, "SRC"), QString::number(item.SourceParm));
        fcs->SetKeywordValue(ItemKeyword(i, "ACT"), item.Active ? QStringLiteral("True") : QStringLiteral("False"));
        fcs->SetKeywordValue(ItemKeyword(i, "SPERC"), FormatFloat(QStringLiteral("#0.0####"), item.SubPerc));
    }
}

// An index whose four keywords are not all present and valid is skipped; the terms read keep
// the order of their indexes. Only the indexes that occur in the file are visited, so a huge
// CQC_NUM costs nothing.
void tCompensation::LoadFromFcsKeywords(const Tfcs *fcs)
{
    CheckFcs(fcs);
    if (fcs->GetKeywordValue(QStringLiteral("CQC_VER")).isEmpty())
        return;
    const TFileKeywords keywords(*fcs);
    m_items.Clear();
    Touch();
    const QString desc = keywords.Value(QStringLiteral("CQC_DESC"));
    double randomVal = 0;
    int32_t count = 0;
    if (!TryStrToFloat(keywords.Value(QStringLiteral("CQC_RAND")), randomVal) ||
        !ReadInteger(keywords.Value(QStringLiteral("CQC_NUM")), count)) {
        ReportUnreadSet(*fcs);
        return;
    }
    for (int index : keywords.ItemIndexes(count)) {
        tCompensationItem read;
        if (ReadFcsKeywords(keywords, index, read))
            m_items.Add().Assign(read);
    }
    if (m_items.Count() < count)
        ReportUnreadTerms(*fcs, count - m_items.Count(), count);
    m_randomVal = randomVal;
    m_desc = desc;
    Touch();
}
