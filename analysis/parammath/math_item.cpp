/*
 * Converts, copies, compares, describes and streams one parameter-math step and the ordered list
 * that holds such steps. Writing an item goes through WriteProperties. Reading comes back by name,
 * simple values through ReadProperty and the formula lines through the object OwnedPersistent
 * hands out, which fills the item's own list in place. The collection owns its items by pointer
 * and lets the stream reader fill each one after Add has created it. The property and operation
 * names are the stored format, so renaming one cuts off data already written.
 */
#include "analysis/parammath/math_item.h"

#include "platform/format/number_format.h"

#include <charconv>
#include <cstring>
#include <cmath>
#include <limits>

namespace {

const QString kFormulaStrings = QStringLiteral("formulaStrings");

// A string list as a persistent owned object: its lines are the named extra "Strings", so a
// sequence stores them as "formulaStrings.Strings" (a list of strings, absent when empty).
class TStringsProperty final : public IStreamPersistent
{
public:
    // Keeps a reference, not a copy, so the list must outlive this object. In TMathItem the list
    // is declared before m_linesStream and is therefore destroyed after it.
    explicit TStringsProperty(QStringList &lines) : m_lines(lines) {}
    QString ClassName() const override { return QStringLiteral("TStrings"); }
    void DefineProperties(TFiler &filer) override
    {
        filer.DefineProperty(
            QStringLiteral("Strings"),
            [this](TReader &r) {
                // Cleared first, so the stream's lines replace the present ones instead of being
                // appended to them.
                m_lines.clear();
                while (!r.EndOfList())
                    m_lines.append(r.ReadString());
            },
            [this](TWriter &w) {
                for (const QString &line : m_lines)
                    w.WriteString(line);
            },
            !m_lines.isEmpty());
    }

private:
    QStringList &m_lines;
};

// The four arithmetic texts end in a space because an operand follows them; the log conversions
// take no second operand.
QString OperationText(TMathTypes op)
{
    switch (op) {
    case mt_plus: return QStringLiteral("+ ");
    case mt_minus: return QStringLiteral("- ");
    case mt_times: return QStringLiteral("* ");
    case mt_divide: return QStringLiteral("/ ");
    case mt_tolog4: return QStringLiteral("->4 decade log");
    case mt_tolog3: return QStringLiteral("->3 decade log");
    }
    return {};
}

} // namespace

const QList<const char *> &TMathTypesNames()
{
    // A name's position is its enum value, for writing and reading alike: mt_divide is 3 and finds
    // "mt_divide" at index 3. A new operation must be added at the same place in both.
    static const QList<const char *> names{"mt_plus", "mt_minus", "mt_times", "mt_divide", "mt_tolog4", "mt_tolog3"};
    return names;
}

QString MathConstantToText(float value)
{
    if (value == 0)
        return QStringLiteral("0"); // also for -0, which would read back as 0 anyway
    char buffer[64];
    // Without a format argument to_chars gives the shortest text that restores the float, far
    // below 64 characters. It writes no terminating null, so the length comes from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

// Works in two passes: TryStrToFloat decides whether the text is a number at all, then from_chars
// produces the float.
float MathConstantFromText(const QString &text)
{
    double checked = 0;
    const QString invalid = QStringLiteral("'%1' is not a valid floating point value").arg(text);
    if (!TryStrToFloat(text, checked))
        throw EConvertError(invalid);
    // The double read above is rounded once more to a float; reading the float directly
    // gives the float nearest to the text, which MathConstantToText's texts need.
    const QByteArray latin = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toLatin1();
    const char *begin = latin.constData();
    // from_chars does not accept a leading plus sign.
    if (*begin == '+')
        ++begin;
    float value = 0;
    const auto result = std::from_chars(begin, latin.constData() + latin.size(), value);
    // from_chars reports values too small and too large with the same error, and the double tells
    // them apart: "1e-60" is below 1 and gives 0, while "1e60" goes on to the exception.
    if (result.ec == std::errc::result_out_of_range && std::fabs(checked) < 1)
        return 0; // below the smallest float
    // The pointer test rejects text left over after the number; the finite test rejects "inf" and
    // "nan", which from_chars reads without error.
    if (result.ec != std::errc() || result.ptr != latin.constData() + latin.size() || !std::isfinite(value))
        throw EConvertError(invalid);
    return value;
}

// ---- TMathItem -------------------------------------------------------------------------

TMathItem::TMathItem() = default;
TMathItem::~TMathItem() = default;

TMathItem::TMathItem(const TMathItem &other) : IStreamPersistent() { Assign(other); }

TMathItem &TMathItem::operator=(const TMathItem &other)
{
    Assign(other);
    return *this;
}

// m_linesStream is left out on purpose: it refers to the formula list of its own item, and stays
// valid here because that list is assigned in place. A new property has to be added here and in
// SameAs, WriteProperties and ReadProperty.
void TMathItem::Assign(const TMathItem &source)
{
    if (&source == this)
        return;
    parm1 = source.parm1;
    parm2 = source.parm2;
    outputparm = source.outputparm;
    mathop = source.mathop;
    constvalue = source.constvalue;
    region = source.region;
    m_formulaStrings = source.m_formulaStrings;
    useFormulaStrings = source.useFormulaStrings;
    newParmName = source.newParmName;
    UseComp = source.UseComp;
}

void TMathItem::Assign(const IStreamPersistent &source)
{
    const auto *item = dynamic_cast<const TMathItem *>(&source);
    if (!item)
        throw Exception(QStringLiteral("Invalid assign to tmathitem"));
    // The cast type selects the TMathItem overload, so this does not call itself.
    Assign(*item);
}

// The constant is compared by its bits: 0 and -0 count as different, and a NaN equals one with the
// same bits, which == would deny.
bool TMathItem::SameAs(const TMathItem &o) const
{
    return parm1 == o.parm1 && parm2 == o.parm2 && outputparm == o.outputparm && mathop == o.mathop
        && std::memcmp(&constvalue, &o.constvalue, sizeof constvalue) == 0 && region == o.region
        && m_formulaStrings == o.m_formulaStrings && useFormulaStrings == o.useFormulaStrings
        && newParmName == o.newParmName && UseComp == o.UseComp;
}

QString TMathItem::Description() const
{
    QString text;
    // An output number wins over a name: with outputparm 5 and newParmName "Ratio" the text starts
    // "Parameter 5 = ".
    if (outputparm != 0)
        text = QStringLiteral("Parameter %1 = ").arg(outputparm);
    else if (!newParmName.isEmpty())
        text = newParmName + QStringLiteral(" = ");
    else
        text = QStringLiteral("New Parameter = ");

    if (useFormulaStrings) {
        text += m_formulaStrings.join(QLatin1Char(' '));
    } else {
        text += QStringLiteral("Parameter %1 ").arg(parm1) + OperationText(mathop);
        // Relies on the enum order, with the four two-operand operations before the log
        // conversions. For parm1 3, mt_times, parm2 0 and constvalue 2.5 the text becomes
        // "Parameter 3 * 2.5 ".
        if (mathop <= mt_divide) {
            if (parm2 != 0)
                text += QStringLiteral("Parameter %1 ").arg(parm2);
            else
                text += MathConstantToText(constvalue) + QLatin1Char(' ');
        }
    }
    if (!region.isEmpty())
        text += QStringLiteral("Region: ") + region;
    return text;
}

void TMathItem::WriteProperties(TWriter &w)
{
    w.WriteIntegerProperty(QStringLiteral("parm1"), parm1);
    w.WriteIntegerProperty(QStringLiteral("parm2"), parm2);
    w.WriteIntegerProperty(QStringLiteral("outputparm"), outputparm);
    w.WriteIdentProperty(QStringLiteral("mathop"), QLatin1String(TMathTypesNames().value(mathop)));
    w.WriteSingleProperty(QStringLiteral("constvalue"), constvalue);
    w.WriteStringProperty(QStringLiteral("region"), region);
    // A local adapter is enough for writing; the cached one from OwnedPersistent serves reading.
    TStringsProperty lines(m_formulaStrings);
    WriteOwnedProperties(w, kFormulaStrings, lines);
    w.WriteBooleanProperty(QStringLiteral("useFormulaStrings"), useFormulaStrings);
    w.WriteStringProperty(QStringLiteral("newParmName"), newParmName);
    w.WriteIntegerProperty(QStringLiteral("UseComp"), UseComp);
}

// Returns false for a name it does not know and leaves the item unchanged. The formula lines are
// not handled here but through OwnedPersistent.
bool TMathItem::ReadProperty(const QString &name, TReader &r)
{
    if (name == QLatin1String("parm1"))
        parm1 = r.ReadInt32();
    else if (name == QLatin1String("parm2"))
        parm2 = r.ReadInt32();
    else if (name == QLatin1String("outputparm"))
        outputparm = r.ReadInt32();
    else if (name == QLatin1String("mathop")) {
        const QString ident = r.ReadIdent();
        // Searching with a QByteArray compares the characters, case included; searching with a
        // plain pointer would compare addresses.
        const qsizetype index = TMathTypesNames().indexOf(ident.toLatin1());
        if (index < 0)
            r.Fail(QStringLiteral("Unknown math operation \"%1\"").arg(ident));
        mathop = TMathTypes(index);
    } else if (name == QLatin1String("constvalue"))
        constvalue = r.ReadSingle();
    else if (name == QLatin1String("region"))
        region = r.ReadString();
    else if (name == QLatin1String("useFormulaStrings"))
        useFormulaStrings = r.ReadBoolean();
    else if (name == QLatin1String("newParmName"))
        newParmName = r.ReadString();
    else if (name == QLatin1String("UseComp"))
        UseComp = r.ReadInt32();
    else
        return false;
    return true;
}

IStreamPersistent *TMathItem::OwnedPersistent(const QString &propertyName)
{
    if (propertyName != kFormulaStrings)
        return nullptr;
    // The reader keeps the object it was given for the rest of the item: always the same one.
    if (!m_linesStream)
        m_linesStream = std::make_unique<TStringsProperty>(m_formulaStrings);
    return m_linesStream.get();
}

// ---- TMathItemCollection ---------------------------------------------------------------

TMathItem &TMathItemCollection::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    return *m_items[std::size_t(index)];
}

// Items are held by pointer, so the returned reference stays valid while the list grows, until the
// item is deleted or the list is cleared or reassigned.
TMathItem &TMathItemCollection::Add()
{
    m_items.push_back(std::make_unique<TMathItem>());
    return *m_items.back();
}

void TMathItemCollection::Delete(int index)
{
    // Called only for its range check, since erase with an index outside the list is undefined.
    Items(index);
    m_items.erase(m_items.begin() + index);
}

void TMathItemCollection::Assign(const TMathItemCollection &source)
{
    if (&source == this)
        return;
    // The copies are completed before the old items are released, so a failure while copying
    // leaves the list as it was.
    std::vector<std::unique_ptr<TMathItem>> copies;
    for (const auto &item : source.m_items)
        copies.push_back(std::make_unique<TMathItem>(*item));
    m_items = std::move(copies);
}

// Compares position by position, so the same items in another order are a different sequence.
bool TMathItemCollection::SameAs(const TMathItemCollection &other) const
{
    if (Count() != other.Count())
        return false;
    for (int i = 0; i < Count(); ++i)
        if (!m_items[std::size_t(i)]->SameAs(*other.m_items[std::size_t(i)]))
            return false;
    return true;
}

void TMathItemCollection::Write(TWriter &writer, const QString &propertyName) const
{
    QList<IStreamPersistent *> items;
    for (const auto &item : m_items)
        items.append(item.get());
    WriteCollection(writer, propertyName, items);
}

void TMathItemCollection::Read(TReader &reader)
{
    // The old items are gone before reading starts, and an error part way leaves an incomplete
    // list. A caller that needs all or nothing reads into a separate object, as
    // TMathManager::LoadFromPayload does.
    Clear();
    ReadCollection(reader, [this]() -> IStreamPersistent & { return Add(); });
}
