#pragma once

// Parameter label sets: names of the user's choosing for parameters by number (the stain of
// a channel, say), independent of any one data file. A layout keeps a list of sets with one
// current set; plots show the current set's label instead of the file's parameter name.
//
// The list's stream is both the ".lbl" file and the layout's stored copy:
//   6 bytes "PRMLBL", 1 byte version 1, Int32 current index (-1 none), 1 byte count N,
//   then N component streams of a TParamLabelSetWrapper, each holding one set.

#include "platform/error.h"

#include <QIODevice>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

// Raised by LoadFromStream: the stream does not begin with "PRMLBL" (the misspelt name is
// the one the load command reports).
CQ_DECLARE_EXCEPTION(EParamLableSetListReadTypeException, Exception);
// Raised by LoadFromStream: a version other than 1.
CQ_DECLARE_EXCEPTION(EParamLabelSetListReadVerException, Exception);
// Of the same family, raised by the load command itself.
CQ_DECLARE_EXCEPTION(EParamLabelSetReadException, Exception);

struct TParamLabel
{
    int32_t paramNumber = 0; // 1-based
    bool useMe = false;
    QString paramName;
    bool operator==(const TParamLabel &) const = default;
};

class TParamLabelSet
{
public:
    TParamLabelSet() = default;
    explicit TParamLabelSet(QString name) : nameOfSet(std::move(name)) {}
    TParamLabelSet(const TParamLabelSet &other) { Assign(other); }
    TParamLabelSet &operator=(const TParamLabelSet &other)
    {
        Assign(other);
        return *this;
    }

    QString nameOfSet;

    int Count() const { return int(m_labels.size()); }
    // A new empty label at the end.
    TParamLabel *AddLabel();
    TParamLabel *GetLabel(int index);
    const TParamLabel *GetLabel(int index) const;
    // Removes and frees the label at index; nothing for an index outside the set.
    void DeleteLabel(int index);
    void Clear() { m_labels.clear(); }

    // The label of the last item for parameter number, or empty.
    QString LabelOfParam(int number) const;
    // The items' parameter numbers in order.
    QList<int32_t> ParamNumbers() const;
    // Items replaced by copies of the source's, and its name.
    void Assign(const TParamLabelSet &source);

    bool operator==(const TParamLabelSet &other) const
    {
        if (nameOfSet != other.nameOfSet || Count() != other.Count())
            return false;
        for (int i = 0; i < Count(); ++i)
            if (!(*m_labels[size_t(i)] == *other.m_labels[size_t(i)]))
                return false;
        return true;
    }

private:
    std::vector<std::unique_ptr<TParamLabel>> m_labels;
};

class TParamLabelSetList
{
public:
    // The ".lbl" count is one byte.
    static constexpr int MaxSets = 255;

    int Count() const { return int(m_sets.size()); }
    // nullptr for an index outside the list (plots call it with the current index, maybe -1).
    TParamLabelSet *GetSet(int index) const;
    // Takes ownership; returns the position, or -1 when the list already holds MaxSets sets
    // (the user is told, the set is freed).
    int AddSet(std::unique_ptr<TParamLabelSet> set);
    // Removes and frees a set. The current set stays current when a set before it goes; a
    // removed current set leaves no set current.
    void DeleteSet(int index);

    int Current() const { return m_current; }
    // Only an index of the list, or -1 for none; anything else changes nothing.
    void SetCurrent(int index);

    void ClearSets();
    // Copies of every set of other, and its current index.
    void AssignFrom(const TParamLabelSetList &other);

    void SaveToStream(QIODevice &stream) const;
    // A wrong tag or version raises before the list changes. A damaged set stream raises
    // the stream's read error, with the sets read before it kept. A stored current index
    // outside the sets read becomes -1.
    void LoadFromStream(QIODevice &stream);
    // File-system errors raise Exception; saving replaces the file only once it is complete.
    void SaveToFile(const QString &path) const;
    void LoadFromFile(const QString &path);

private:
    std::vector<std::unique_ptr<TParamLabelSet>> m_sets;
    int m_current = -1;
};
