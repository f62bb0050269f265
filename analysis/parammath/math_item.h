#pragma once

// One step of a parameter-math sequence and the sequence itself.

#include "platform/error.h"
#include "platform/streaming/persistent.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

// Stored by name in the component stream ("mt_plus" ...), in this order.
enum TMathTypes : uint8_t { mt_plus, mt_minus, mt_times, mt_divide, mt_tolog4, mt_tolog3 };

const QList<const char *> &TMathTypesNames();

// The constant of an item as text: the shortest text that reads back to the same 32-bit
// float ("2.5", "0", "0.1", "1e-07"), so that a dialog showing it and reading it back changes
// nothing.
QString MathConstantToText(float value);
// Reads "." or "," as the decimal point; raises EConvertError ("'x' is not a valid floating
// point value") for a text that is no number or no 32-bit float.
float MathConstantFromText(const QString &text);

class TMathItem final : public IStreamPersistent
{
public:
    TMathItem();
    ~TMathItem() override;
    TMathItem(const TMathItem &other);
    TMathItem &operator=(const TMathItem &other);

    // Copies every property; any other class raises "Invalid assign to tmathitem".
    void Assign(const TMathItem &source);
    void Assign(const IStreamPersistent &source);
    bool SameAs(const TMathItem &other) const;

    // The line shown in the sequence list, e.g.
    // "New Parameter = Parameter 3 * 2.5 Region: 1".
    QString Description() const;

    const QStringList &formulaStrings() const { return m_formulaStrings; }
    void SetformulaStrings(const QStringList &lines) { m_formulaStrings = lines; }

    int32_t parm1 = 0;      // 1-based, operation mode
    int32_t parm2 = 0;      // 1-based; 0 uses constvalue
    int32_t outputparm = 0; // 1-based; 0 adds a parameter
    TMathTypes mathop = mt_plus;
    float constvalue = 0;
    QString region;        // gate formula; empty computes every event
    bool useFormulaStrings = false;
    QString newParmName;
    int32_t UseComp = -1;  // internal id of a compensation set; -1 none

    QString ClassName() const override { return QStringLiteral("TMathItem"); }
    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;
    IStreamPersistent *OwnedPersistent(const QString &propertyName) override;

private:
    QStringList m_formulaStrings;
    std::unique_ptr<IStreamPersistent> m_linesStream; // "formulaStrings.Strings"
};

class TMathItemCollection
{
public:
    TMathItemCollection() = default;
    TMathItemCollection(const TMathItemCollection &other) { Assign(other); }
    TMathItemCollection &operator=(const TMathItemCollection &other)
    {
        Assign(other);
        return *this;
    }

    int Count() const { return int(m_items.size()); }
    // Raises Exception outside 0..Count-1.
    TMathItem &Items(int index) const;
    TMathItem &Add();
    void Delete(int index);
    void Clear() { m_items.clear(); }
    void Assign(const TMathItemCollection &source);
    bool SameAs(const TMathItemCollection &other) const;

    void Write(TWriter &writer, const QString &propertyName) const;
    // Inside ReadProperty: replaces the items by those of the stream.
    void Read(TReader &reader);

private:
    std::vector<std::unique_ptr<TMathItem>> m_items;
};
