#pragma once

// First-generation layouts (version 1): a ZIP archive of separate component streams, one
// per old window, laid out on one large drawing area that printed as a grid of pages.
// They are only read. The entries are read into memory (nothing is extracted to disk)
// through TLayoutV1Entries, which the archive or a test fills.

#include "document/page_perc.h"
#include "foundation/shared_types.h"
#include "platform/font.h"
#include "platform/streaming/persistent.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class TPrinterOptionsV2;
class ZipArchive;
class tSaveLayoutOptions;

// The entries of a version-1 archive, by name.
class TLayoutV1Entries
{
public:
    virtual ~TLayoutV1Entries() = default;
    virtual bool Has(const QString &name) const = 0;
    // The entry's bytes; E_LayoutFile naming the entry when it is missing.
    QByteArray Required(const QString &name) const;

protected:
    virtual QByteArray Read(const QString &name) const = 0;
};

class TLayoutV1MemoryEntries final : public TLayoutV1Entries
{
public:
    void Add(const QString &name, const QByteArray &bytes) { m_entries.insert(name, bytes); }
    bool Has(const QString &name) const override { return m_entries.contains(name); }

protected:
    QByteArray Read(const QString &name) const override { return m_entries.value(name); }

private:
    QHash<QString, QByteArray> m_entries;
};

// Reads the entries of the archive at path on demand, with the archive's size limits.
class TLayoutV1ArchiveEntries final : public TLayoutV1Entries
{
public:
    explicit TLayoutV1ArchiveEntries(const QString &path);
    ~TLayoutV1ArchiveEntries() override;
    bool Has(const QString &name) const override;

protected:
    QByteArray Read(const QString &name) const override;

private:
    std::unique_ptr<ZipArchive> m_archive;
};

// "header.tmp": lines of name "=" value.
struct TLayoutV1Header
{
    int32_t dotplotnum = 0;
    int32_t histNum = 0;
    int32_t statsNum = 0;
    int32_t textboxes = 0;
    TFcsStreamType linkMode = fst_NoFiles;
    bool region = false;
    bool label = false;
    bool relative = false;
    // Plot number -> number of the statistics window that belongs to it.
    QMap<int32_t, int32_t> dpstat;
    QMap<int32_t, int32_t> histStat;

    // Counts that are not numbers, or are negative, are 0.
    static TLayoutV1Header Parse(const QByteArray &text);
    // The link mode, autosave every 5 minutes, regions and labels as the header says.
    void SaveOptionsInto(tSaveLayoutOptions &options) const;
};

// A component stream with the optional resource header in front (byte FF, UInt16 10, an
// upper-case name ended by NUL, UInt16 flags, Int32 size) skipped; the size is checked
// against the bytes left (E_LayoutFile when it does not fit).
QByteArray SkipV1ResourceHeader(const QByteArray &stream);

// ---- the legacy classes --------------------------------------------------------------------

// A data-only component of a version-1 stream: every published property it finds is kept
// by name (owned objects' properties as "Owner.Name"); its child components are kept too.
class TLegacyComponent : public IStreamPersistent
{
public:
    explicit TLegacyComponent(QString className);
    ~TLegacyComponent() override;
    QString ClassName() const override { return m_className; }
    QString ObjectName() const override { return m_objectName; }
    void SetObjectName(const QString &name) override { m_objectName = name; }
    bool ReadProperty(const QString &name, TReader &r) override;
    IStreamPersistent *OwnedPersistent(const QString &propertyName) override;
    void InsertChild(std::unique_ptr<IStreamPersistent> child) override;

    bool Has(const QString &name) const { return m_values.contains(name.toLower()); }
    QVariant Value(const QString &name) const { return m_values.value(name.toLower()); }
    void SetValue(const QString &name, const QVariant &value) { m_values.insert(name.toLower(), value); }
    // Typed reads with a default for a property the stream did not hold (or of another kind).
    qint64 Int(const QString &name, qint64 fallback = 0) const;
    double Float(const QString &name, double fallback = 0) const;
    bool Bool(const QString &name, bool fallback = false) const;
    QString Str(const QString &name, const QString &fallback = {}) const;
    // A colour stored as a number (0x00BBGGRR) or as one of the named standard colours.
    TColor Color(const QString &name, TColor fallback) const;
    // An owned font: "name.Charset", ".Color", ".Height" (or ".Size" in points), ".Name" and
    // ".Style" (a set of fsBold, fsItalic, fsUnderline, fsStrikeOut); what the stream does not
    // hold stays as in fallback.
    TFont Font(const QString &name, const TFont &fallback = {}) const;

    const std::vector<std::unique_ptr<TLegacyComponent>> &Children() const { return m_children; }
    // The first component of that name among the children and theirs.
    const TLegacyComponent *FindComponent(const QString &name) const;
    void FreeChildren() { m_children.clear(); }

private:
    class TOwned;
    QString m_className;
    QString m_objectName;
    QHash<QString, QVariant> m_values; // lower-case property names
    std::vector<std::unique_ptr<TOwned>> m_owned;
    std::vector<std::unique_ptr<TLegacyComponent>> m_children;
};

// The old windows. Tplotform's extra "pdflttitlelist" is a list of one-character strings
// (or integers 0 to 255), kept as the set of codes.
class TFCSForm : public TLegacyComponent
{
public:
    explicit TFCSForm(const QString &className = QStringLiteral("TFCSForm"));
};

class Tplotform : public TFCSForm
{
public:
    explicit Tplotform(const QString &className = QStringLiteral("Tplotform"));
    void DefineProperties(TFiler &filer) override;
    QList<int> DefaultTitleList() const { return m_titleList; }
    // The rectangle it was created with (left, top, width, height).
    TRect CreatedRect;

private:
    QList<int> m_titleList;
};

class THistForm : public Tplotform
{
public:
    THistForm();
};

class TDotPlotForm : public Tplotform
{
public:
    TDotPlotForm();
    // Gate display flag i (0..9) of "pgateshow"; a position beyond the text's end is "0".
    bool GateShown(int i) const;
};

class tdotoverlay : public TLegacyComponent
{
public:
    tdotoverlay();
    // Only from another tdotoverlay: "Assignment error: can only assign a tdotoverlay to a tdotoverlay".
    void Assign(const TLegacyComponent &source);
};

class THist : public TLegacyComponent
{
public:
    THist() : TLegacyComponent(QStringLiteral("THist")) {}
};

class Tmarkers : public TLegacyComponent
{
public:
    Tmarkers() : TLegacyComponent(QStringLiteral("Tmarkers")) {}
};

class TStatsForm : public TLegacyComponent
{
public:
    TStatsForm() : TLegacyComponent(QStringLiteral("TStatsForm")) {}
    // Checked state of the item of that caption ("&" removed) in the popup menu; fallback
    // when the menu or the item is not there.
    bool MenuItemChecked(const QString &menu, const QString &caption, bool fallback = false) const;
};

class TTextForm : public TLegacyComponent
{
public:
    TTextForm() : TLegacyComponent(QStringLiteral("TTextForm")) {}
    // The lines of the memo "textmemo".
    QStringList MemoLines() const;
};

// The old file list window (the program's own file list window has the name now).
class TLegacyFileListForm : public TLegacyComponent
{
public:
    TLegacyFileListForm() : TLegacyComponent(QStringLiteral("TFileListForm")) {}
};

class TPrinterOptions : public TLegacyComponent
{
public:
    TPrinterOptions() : TLegacyComponent(QStringLiteral("TPrinterOptions")) {}
    // Pages across and down; 0 counts as 1.
    int32_t Across() const;
    int32_t Down() const;
    int32_t PageCount() const { return Across() * Down(); }
    // fzoom, 100 when outside 1 to 500.
    int32_t Zoom() const;
    // Orientation, the four margins, page width and height (E_LayoutFile for values that
    // leave no printable page).
    void AssignTo(TPrinterOptionsV2 &target) const;
};

// The classes a version-1 stream may create: the windows and the child components they hold
// (popup menus and their items, the text window's memo).
const TClassRegistry &LayoutV1Classes();

// Reads one component stream (resource header skipped) into target; the stream must hold
// target's class. Children come from LayoutV1Classes.
void ReadV1Component(const QByteArray &stream, TLegacyComponent &target);
// Reads an old window: its stream is read into a fresh object, whose window style becomes
// normal and which is hidden.
void ReadV1Window(const QByteArray &stream, TLegacyComponent &window);
// A sequence of component streams of T up to the end of the entry (each may stand behind a
// resource header); windows (asWindows) are read as ReadV1Window reads them.
void ReadV1SequenceInto(const QByteArray &entry, const std::function<TLegacyComponent &()> &add,
                        bool asWindows = false);
template<class T>
std::vector<std::unique_ptr<T>> ReadV1Sequence(const QByteArray &entry, bool asWindows = false)
{
    std::vector<std::unique_ptr<T>> items;
    ReadV1SequenceInto(
        entry,
        [&items]() -> TLegacyComponent & {
            items.push_back(std::make_unique<T>());
            return *items.back();
        },
        asWindows);
    return items;
}

// ---- placement -----------------------------------------------------------------------------

struct TV1Placement
{
    int32_t page = 1; // from 1
    tpercclass perc;
};

// Where an old window at rect (on the drawing area of pages W x H pixels, across x down of
// them) goes: page row * across + column + 1, with the percentages of rect within its cell;
// a window outside the grid goes to the last page at 0.3 / 0.3 / 0.5 / 0.5.
TV1Placement PlaceV1Window(const TRect &rect, int32_t W, int32_t H, int32_t across, int32_t down);

// "#" key "!" stored name: the entry "~~" key ".tmp" and the stored name; false for a name
// that is not an embedded one.
bool SplitV1EmbeddedName(const QString &name, QString &entry, QString &storedName);

// The rectangle of an old window on the drawing area (its Left, Top, Width and Height).
TRect V1WindowRect(const TLegacyComponent &window);

class tnewchild;

// What the reading of a version-1 layout's content works with.
class TLayoutV1Reading
{
public:
    TLayoutV1Reading(tnewchild &layout, const TLayoutV1Entries &entries, const TLayoutV1Header &header,
                     const TPrinterOptions &print, const QString &layoutPath);

    tnewchild &Layout;
    const TLayoutV1Entries &Entries;
    const TLayoutV1Header &Header;
    const TPrinterOptions &Print;
    const QString LayoutPath;
    // One old page in pixels at the layout's zoom and screen resolution (at least 1).
    int32_t PageWidth = 1;
    int32_t PageHeight = 1;

    // Goes to the page the old window at rect belongs on and returns its new rectangle there.
    TRect Place(const TRect &oldRect);
    // Names of linked data files that could not be opened (told once after the load).
    QStringList Unopened;
};
