// Keywords are found through an index: every lookup and edit gives what a scan of the lines
// in order gives (first line of a name, names without regard to case, duplicates kept), also
// after the list was changed directly.

#include "fcsdata/fcs_file.h"
#include "fcsdata/keyword_index.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The rules, as a scan of the lines.
QStringView NameOf(const QString &line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QStringView(line) : QStringView(line).left(eq);
}

qsizetype ScanNamed(const QStringList &lines, QStringView name, bool withValue)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if ((!withValue || lines[i].contains('=')) && NameOf(lines[i]).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString ScanValue(const QStringList &lines, const QString &name)
{
    const auto value = [&](const QString &n) {
        const qsizetype at = ScanNamed(lines, n, true);
        return at < 0 ? QString() : lines[at].mid(NameOf(lines[at]).size() + 1);
    };
    const QString v = value(name);
    return v.isEmpty() ? value('$' + name) : v;
}

void ScanSet(QStringList &lines, const QString &name, const QString &value)
{
    QString used = name;
    qsizetype at = ScanNamed(lines, name, false);
    if (at < 0 && (at = ScanNamed(lines, '$' + name, false)) >= 0)
        used = '$' + name;
    if (value.isEmpty()) {
        if (at >= 0)
            lines.removeAt(at);
    } else if (at >= 0) {
        lines[at] = NameOf(lines[at]).toString() + '=' + value;
    } else {
        lines.append(used + '=' + value);
    }
}

void ScanDelete(QStringList &lines, const QString &name, bool all)
{
    for (qsizetype at = ScanNamed(lines, name, false); at >= 0; at = ScanNamed(lines, name, false)) {
        lines.removeAt(at);
        if (!all)
            break;
    }
}

// Names that collide in every way the rules allow: case, "$", names that are prefixes of
// others, lines without "=", an empty name, and letters whose case folding is not plain
// ASCII (Kelvin sign and k, long s and s, sharp s and its capital, final and other sigma,
// dotted capital I, a letter beyond the 16-bit range).
const QStringList kNames = {
    "$P1N", "P1N", "$p1n", "$P10N", "P1", "$TOT", "tot", "CQC_1TRG", "", "K", QString(QChar(0x212A)), "k",
    QString(QChar(0x017F)) + "X", "SX", "\u00DF", "\u1E9E", "\u03C2", "\u03C3", "\u03A3", "\u0130", "i",
    QString::fromUcs4(U"\U00010400"), QString::fromUcs4(U"\U00010428"),
};

TEST(FcsKeywordIndex, RandomEditsAndLookupsAgreeWithAScanOfTheLines)
{
    std::mt19937 random(21);
    const auto pick = [&](const QStringList &from) { return from[int(random() % from.size())]; };
    const auto anyCase = [&](QString name) { return random() % 2 ? name.toLower() : random() % 2 ? name.toUpper() : name; };
    Tfcs fcs;
    QStringList expected;
    for (int step = 0; step < 4000; ++step) {
        const QString name = anyCase(pick(kNames));
        const QString value = random() % 4 == 0 ? QString() : QString::number(step);
        switch (random() % 8) {
        case 0:
        case 1:
        case 2:
            fcs.SetKeywordValue(name, value);
            ScanSet(expected, name, value);
            break;
        case 3: {
            const bool all = random() % 2;
            fcs.DeleteKeyword(name, all);
            ScanDelete(expected, name, all);
            break;
        }
        case 4: { // a line added directly, possibly without "=", possibly a duplicate
            const QString line = random() % 3 ? name + '=' + value : name;
            fcs.Keywords.append(line);
            expected.append(line);
            break;
        }
        case 5:
            if (!expected.isEmpty()) {
                const qsizetype at = qsizetype(random() % expected.size());
                fcs.Keywords.removeAt(at);
                expected.removeAt(at);
            }
            break;
        case 6:
            if (random() % 20 == 0) {
                QStringList lines = expected.mid(0, expected.size() / 2);
                lines << name + "=x" << name + "=y";
                fcs.SetKeywords(lines);
                expected = lines;
            }
            break;
        default:
            if (!expected.isEmpty()) {
                const qsizetype at = qsizetype(random() % expected.size());
                fcs.Keywords[at] = name + '=' + value;
                expected[at] = name + '=' + value;
            }
            break;
        }
        ASSERT_EQ(fcs.Keywords, expected) << step;
        for (const QString &n : kNames)
            for (const QString &asked : {n, n.toUpper(), n.toLower(), '$' + n})
                ASSERT_EQ(fcs.GetKeywordValue(asked), ScanValue(expected, asked)) << step << " " << asked.toStdString();
    }
}

TEST(FcsKeywordIndex, KeysAreEqualExactlyWhenNamesCompareEqualWithoutCase)
{
    QStringList names = kNames;
    for (const QString &n : kNames)
        names << n.toUpper() << n.toLower() << n.toCaseFolded();
    for (char16_t c = 0x80; c < 0x2200; ++c)
        names << QString(QChar(c));
    for (const QString &a : names) {
        for (const QString &b : kNames) {
            ASSERT_EQ(TKeywordNameIndex::Key(a) == TKeywordNameIndex::Key(b), a.compare(b, Qt::CaseInsensitive) == 0)
                << a.toStdString() << " / " << b.toStdString();
        }
    }
    // The hash is that of the key, built or not.
    for (const QString &a : names)
        for (const QString &b : kNames) {
            if (TKeywordNameIndex::Key(a) == TKeywordNameIndex::Key(b)) {
                ASSERT_EQ(TKeywordNameIndex::KeyHash(a), TKeywordNameIndex::KeyHash(b)) << a.toStdString();
            }
        }
}

// The index of a list that was copied, cleared or replaced behind its back is not used.
TEST(FcsKeywordIndex, ListChangedElsewhereIsScanned)
{
    Tfcs fcs;
    fcs.SetKeywords({"$A=1", "$B=2"});
    EXPECT_EQ(fcs.GetKeywordValue("A"), "1");
    QStringList copy = fcs.Keywords;
    copy[0] = "$A=changed"; // the copy's storage is its own now
    EXPECT_EQ(fcs.GetKeywordValue("A"), "1");
    fcs.Keywords = copy;
    EXPECT_EQ(fcs.GetKeywordValue("A"), "changed");
    fcs.Keywords.clear();
    EXPECT_EQ(fcs.GetKeywordValue("B"), "");
    fcs.SetKeywordValue("B", "3");
    EXPECT_EQ(fcs.Keywords, QStringList{"B=3"});
    EXPECT_EQ(fcs.GetKeywordValue("$b"), "");
    EXPECT_EQ(fcs.GetKeywordValue("b"), "3");
}

} // namespace
