#pragma once

// Batch tracking: the values and pictures a batch run collects from a layout's plots at
// every iteration, as one ordered list of items. Items name their plot by its internal
// identifier and their overlay by its index, and look both up afresh when asked.

#include "foundation/shared_types.h"
#include "platform/streaming/persistent.h"

#include <QByteArray>
#include <QIODevice>
#include <QPicture>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class IBaseLayout;
class IBatchTrackPlot;
class TBatchDirFileSkel;
class TBatchTrackItem;
class TBatchTrackColl;
class TMsgClassList;

// Opens the edit dialog of an item's kind; the windows install it (an empty function: none).
using TBatchTrackItemEditor = std::function<bool(TBatchTrackItem &item)>;
// Returns the editor it replaces.
TBatchTrackItemEditor SetBatchTrackItemEditor(TBatchTrackItemEditor editor);

class TBatchTrackItem : public IStreamPersistent
{
public:
    ~TBatchTrackItem() override;

    // The name used as column header: realFName, or the default name without one.
    QString getName() const;
    void setRealFName(const QString &name) { realFName = name; }
    IBaseLayout *getLayout() const;
    TBatchTrackColl &List() const { return m_list; }

    virtual QString getDefaultName() const = 0;
    // The identifying text of the plot, empty when there is none.
    virtual QString getPlotName() const;
    virtual QString description() const = 0;
    virtual void resetDefaults();
    // Never asks the user: the first failing check gives reason.
    virtual bool isValid(QString &reason) const;
    virtual void addValidationMessages(TMsgClassList &messages) const;
    // The item's edit dialog on a copy (the editor installed); true when the item took the
    // copy back. False without an editor.
    virtual bool edit();
    virtual void performIteration(int number) {}
    virtual void Assign(const TBatchTrackItem &source);
    // A new item of the same class appended to list.
    virtual TBatchTrackItem &CreateOn(TBatchTrackColl &list) const = 0;
    // The 7-character tag of the class in the list's stream.
    virtual QByteArray StreamTag() const = 0;

    int32_t forPlotID = -1;
    int32_t overlayNum = -1;
    QString myType;
    bool useInReport = false;
    QString targetCell;
    QString realFName;

    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;

protected:
    TBatchTrackItem(TBatchTrackColl &list, QString kind);
    // The plot forPlotID as tracking reads it; nullptr when there is none.
    IBatchTrackPlot *Plot() const;
    // The object held by the container forPlotID, nullptr when there is none.
    QObject *PlotObject() const;
    // Plot and overlay checks of the statistic items.
    bool PlotAndOverlayValid(QString &reason) const;

private:
    TBatchTrackColl &m_list;
};

// An item that yields a value.
class TBatchTrackStatItem : public TBatchTrackItem
{
public:
    virtual bool isNumeric() const { return true; }
    virtual QVariant getValue() const = 0;
    virtual QString getValueStr() const = 0;
    void Assign(const TBatchTrackItem &source) override;

protected:
    using TBatchTrackItem::TBatchTrackItem;
};

class TBatchTrack1DStatItem : public TBatchTrackStatItem
{
public:
    explicit TBatchTrack1DStatItem(TBatchTrackColl &list);

    QString getDefaultName() const override;
    QString description() const override;
    bool isValid(QString &reason) const override;
    QVariant getValue() const override;
    QString getValueStr() const override;
    void Assign(const TBatchTrackItem &source) override;
    TBatchTrackItem &CreateOn(TBatchTrackColl &list) const override;
    QByteArray StreamTag() const override { return QByteArrayLiteral("1DSTATI"); }

    int32_t markerNum = -1;
    TStats1DType stat = s1d_none;

    QString ClassName() const override { return QStringLiteral("TBatchTrack1DStatItem"); }
    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;
};

class TBatchTrack2DStatItem : public TBatchTrackStatItem
{
public:
    explicit TBatchTrack2DStatItem(TBatchTrackColl &list);

    QString getDefaultName() const override;
    QString description() const override;
    bool isValid(QString &reason) const override;
    QVariant getValue() const override;
    QString getValueStr() const override;
    void Assign(const TBatchTrackItem &source) override;
    TBatchTrackItem &CreateOn(TBatchTrackColl &list) const override;
    QByteArray StreamTag() const override { return QByteArrayLiteral("2DSTATI"); }

    int32_t regionNum = -1;
    TRegionQuadType regionQuad = rq_None;
    TStats2DType stat = s2d_none;

    QString ClassName() const override { return QStringLiteral("TBatchTrack2DStatItem"); }
    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;

private:
    // The result set regionQuad reads; raises when the cache has none.
    void Results(QVariant *value, QString *text) const;
};

class TBatchTrackKeywordItem : public TBatchTrackStatItem
{
public:
    explicit TBatchTrackKeywordItem(TBatchTrackColl &list);

    QString getDefaultName() const override;
    QString getPlotName() const override;
    QString description() const override;
    bool isValid(QString &reason) const override;
    bool isNumeric() const override { return false; }
    QVariant getValue() const override;
    QString getValueStr() const override;
    void Assign(const TBatchTrackItem &source) override;
    TBatchTrackItem &CreateOn(TBatchTrackColl &list) const override;
    QByteArray StreamTag() const override { return QByteArrayLiteral("KEYWORD"); }

    QString keyword;

    QString ClassName() const override { return QStringLiteral("TBatchTrackKeywordItem"); }
    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;
};

class TBatchTrackPictureItem : public TBatchTrackItem
{
public:
    explicit TBatchTrackPictureItem(TBatchTrackColl &list);
    ~TBatchTrackPictureItem() override;

    QString getDefaultName() const override;
    QString getPlotName() const override;
    QString description() const override;
    bool isValid(QString &reason) const override;
    void addValidationMessages(TMsgClassList &messages) const override;
    // Saves the plot's picture as the skeleton's file of that number.
    void performIteration(int number) override;
    void Assign(const TBatchTrackItem &source) override;
    TBatchTrackItem &CreateOn(TBatchTrackColl &list) const override;
    QByteArray StreamTag() const override { return QByteArrayLiteral("PICTURE"); }

    // The plot's current picture; an empty picture without a layout.
    QPicture drawPicture() const;
    // The file of that number: the folder, one separator, the skeleton's first "#" replaced.
    QString FileNameOf(int number) const;

    bool saveToFile = true;
    TBatchDirFileSkel &dirFileSkel() { return *m_dirFileSkel; }
    const TBatchDirFileSkel &dirFileSkel() const { return *m_dirFileSkel; }
    TPictureFormat format = pfJPG;

    QString ClassName() const override { return QStringLiteral("TBatchTrackPictureItem"); }
    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;
    IStreamPersistent *OwnedPersistent(const QString &propertyName) override;

private:
    std::unique_ptr<TBatchDirFileSkel> m_dirFileSkel;
};

// The ordered list of a layout's tracking items; it owns them.
class TBatchTrackColl
{
public:
    static constexpr int kMaxStatItems = 255;

    TBatchTrackColl() = default;
    ~TBatchTrackColl();
    TBatchTrackColl(const TBatchTrackColl &) = delete;
    TBatchTrackColl &operator=(const TBatchTrackColl &) = delete;

    int Count() const { return int(m_items.size()); }
    TBatchTrackItem *Items(int index) const;
    void Delete(int index);
    void Clear() { m_items.clear(); }
    // Copies of the source's items, and its layout.
    void Assign(const TBatchTrackColl &source);
    void Exchange(int i, int j);

    template <class T>
    T &Add()
    {
        auto item = std::unique_ptr<T>(new T(*this));
        T &added = *item;
        m_items.push_back(std::move(item));
        return added;
    }

    bool CheckStatItemCount(QString &message) const;
    void AddValidationMessages(TMsgClassList &messages) const;

    // Count, then per item its tag and component stream. Reading replaces the items; an
    // unknown tag raises and leaves the items read before it.
    void SaveToStream(QIODevice &device) const;
    void LoadFromStream(QIODevice &device);
    QByteArray StreamBytes() const;
    void SetStreamBytes(const QByteArray &bytes);

    IBaseLayout *layout = nullptr; // not owned

private:
    std::vector<std::unique_ptr<TBatchTrackItem>> m_items;
};
