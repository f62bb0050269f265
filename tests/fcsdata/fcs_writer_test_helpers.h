#pragma once

#include "fcs_test_helpers.h"

#include "fcsdata/fcs_writer.h"

#include <QBuffer>
#include <QFile>
#include <memory>
#include <vector>

// The bytes SaveToStream writes ("" when it refuses).
inline QByteArray SavedBytes(Tfcs &fcs)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!fcs.SaveToStream(buffer))
        return QByteArray();
    return buffer.data();
}

// A data file read back from bytes.
inline std::unique_ptr<Tfcs> Reloaded(const QByteArray &bytes)
{
    auto fcs = std::make_unique<Tfcs>();
    LoadBytes(*fcs, bytes);
    return fcs;
}

inline std::unique_ptr<Tfcs> Loaded(const QByteArray &bytes)
{
    return Reloaded(bytes);
}

// The six numbers of a HEADER.
inline std::vector<qint64> HeaderNumbers(const QByteArray &file)
{
    std::vector<qint64> numbers;
    for (int i = 0; i < 6; ++i)
        numbers.push_back(file.mid(10 + 8 * i, 8).trimmed().toLongLong());
    return numbers;
}

// The TEXT segment of a written file, as the HEADER places it.
inline QByteArray TextSegment(const QByteArray &file)
{
    const auto h = HeaderNumbers(file);
    return file.mid(h[0], h[1] - h[0] + 1);
}

inline QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

inline void WriteFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Every stored value of the file, [event][parameter].
inline std::vector<std::vector<qint32>> AllValues(const Tfcs &fcs)
{
    std::vector<std::vector<qint32>> out;
    for (qint32 e = 1; e <= fcs.EventCount; ++e) {
        std::vector<qint32> event;
        for (qint32 p = 1; p <= fcs.ParamCount; ++p)
            event.push_back(fcs.GetValue(e, p));
        out.push_back(event);
    }
    return out;
}

inline tintlist IntList(std::initializer_list<qint32> values)
{
    tintlist list;
    for (const qint32 v : values)
        list.AddInt(v);
    return list;
}

// Adds a fixed amount to every value of one parameter; the stamp says when it changed.
class ShiftCompensation final : public ICompensationSet
{
public:
    ShiftCompensation(qint32 param, qint32 amount) : m_param(param), m_amount(amount) {}
    double ChangeStamp() const override { return stamp; }
    void CompensateEvent(const tCell &source, const tBoolArr &mask, tCell &output) const override
    {
        output = source;
        if (m_param < source.count && mask[m_param]) {
            output.value[m_param] = std::max(0, source.value[m_param] + m_amount);
            output.gateValue[m_param] = uint8_t(std::min(255, output.value[m_param]));
        }
        ++calls;
    }
    double stamp = 1;
    mutable int calls = 0;

private:
    qint32 m_param;
    qint32 m_amount;
};

// Passes the events whose first value is at least a threshold; records the formula.
class ThresholdGate final : public IFcsEventGate
{
public:
    explicit ThresholdGate(qint32 threshold) : m_threshold(threshold) {}
    void CompileFormula(const QString &formula) override { compiled = formula; }
    bool TestEvent(const tCell &cell) const override { return cell.value[0] >= m_threshold; }
    QString compiled;

private:
    qint32 m_threshold;
};
