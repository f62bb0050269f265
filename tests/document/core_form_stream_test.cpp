// Page objects on the component stream, assignment between them, and dropped data files.

#include "document/fcs_core_form.h"
#include "fcsdata/fcs_file.h"
#include "pageobjects/useroptions/user_options.h"
#include "support/fake_layout.h"
#include "support/fake_page_object.h"
#include "support/object_stream_bytes.h"

#include <QObject>

#include <gtest/gtest.h>
#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace
{
void Configure(FakePageObject &form)
{
    form.SetBounds(TRect::FromLTRB(12, 34, 212, 134));
    form.SetInternalID(42);
    form.Setzoom(150);
    form.SetOrigWidth(133);
    form.SetOrigHeight(67);
    form.updateIfInvisible = true;
    form.color = 0x00FF00;
}
} // namespace

TEST(CoreFormStream, RoundTripCarriesOldIdOnlyInTheStream)
{
    FakePageObject written(ct_Plot1dFcs);
    Configure(written);
    const QByteArray bytes = SavedStreamBytes(written);
    EXPECT_EQ(written.oldID, -1);
    EXPECT_TRUE(bytes.startsWith("TPF0"));

    FakePageObject read(ct_Plot1dFcs);
    LoadStreamBytes(read, bytes);
    EXPECT_EQ(read.oldID, 42) << "the stream carries the identifier the object had";
    EXPECT_EQ(read.GetInternalID(), 42);
    EXPECT_EQ(read.BoundsRect(), TRect::FromLTRB(12, 34, 212, 134));
    EXPECT_EQ(read.Getzoom(), 150);
    EXPECT_EQ(read.GetOrigWidth(), 133);
    EXPECT_EQ(read.GetOrigHeight(), 67);
    EXPECT_TRUE(read.updateIfInvisible);
    EXPECT_EQ(read.color, 0x00FF00) << "the subclass's extra property";
    EXPECT_TRUE(read.GetDirty());

    read.oldID = -1;
    EXPECT_EQ(SavedStreamBytes(read), bytes) << "written again it gives the same bytes";
}

TEST(CoreFormStream, AnotherClassIsRefused)
{
    FakePageObject histogram(ct_Plot1dFcs);
    const QByteArray bytes = SavedStreamBytes(histogram);
    FakePageObject table(ct_Stats1D);
    try {
        LoadStreamBytes(table, bytes);
        FAIL() << "read a histogram into a table";
    } catch (const EReadError &e) {
        EXPECT_THAT(e.Message().toStdString(), HasSubstr("\"TFakeForm7\" but found class \"TFakeForm3\""));
    }
}

TEST(CoreFormStream, DamagedSizesStayUsable)
{
    // Negative sizes and a position at the end of the Int32 range, as a damaged file might
    // hold them: the form keeps a size of 0 and its far edge saturates.
    QByteArray bytes;
    {
        TWriter w(bytes);
        w.WriteSignature();
        w.WriteName(QStringLiteral("TFakeForm3"));
        w.WriteShortString({});
        w.WriteIntegerProperty(QStringLiteral("Left"), std::numeric_limits<int32_t>::max());
        w.WriteIntegerProperty(QStringLiteral("Width"), 500);
        w.WriteIntegerProperty(QStringLiteral("Height"), -20);
        w.WriteEndMarker();
        w.WriteEndMarker();
    }
    FakePageObject form(ct_Plot1dFcs);
    LoadStreamBytes(form, bytes);
    EXPECT_EQ(form.BoundsRect().Left, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(form.Width(), 0);
    EXPECT_EQ(form.Height(), 0);
    QPicture picture;
    form.getMetafile(picture, nullptr);
    EXPECT_EQ(picture.boundingRect(), QRect());
}

TEST(CoreFormAssign, CopiesZoomAndSizesWithoutMarking)
{
    FakePageObject source(ct_Plot2dFcs);
    Configure(source);
    TUserOptions options;
    source.SetUserOptions(&options);

    FakePageObject target(ct_Plot2dFcs);
    target.SetBounds(TRect::FromLTRB(5, 6, 205, 106)); // the source's size: no redraw due
    QPicture p;
    target.getMetafile(p, nullptr);
    target.assign(source);
    EXPECT_EQ(target.Getzoom(), 150);
    EXPECT_FALSE(target.GetDirty()) << "the zoom is copied without marking";
    EXPECT_EQ(target.Width(), 200);
    EXPECT_EQ(target.Height(), 100);
    EXPECT_EQ(target.GetOrigWidth(), 133);
    EXPECT_EQ(target.GetOrigHeight(), 67);
    EXPECT_EQ(target.UserOptions(), &options) << "the reference, not a copy";
    EXPECT_EQ(target.GetInternalID(), 0) << "the identifier is not copied";
}

TEST(CoreFormAssign, OtherSourcesAreRefused)
{
    FakePageObject target(ct_Plot2dFcs);
    QObject other;
    try {
        target.assign(other);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid type passed to TCoreform.assign"));
    }
}

TEST(CoreFormDrop, RecordsOneItemOnlyWhenSomethingWasApplied)
{
    struct Case
    {
        int dragAction;
        int itemsPerDrop;
        bool withLayout;
        bool applied;
        int undoItems;
    };
    const Case cases[] = {
        {3, 1, true, false, 0}, // action 3: dropped files are not accepted
        {1, 0, true, true, 0},  // applied, but nothing changed
        {1, 2, true, true, 1},  // one "drag and drop" item holding both steps
        {2, 1, false, true, 0}, // no layout to record in
    };
    for (const Case &c : cases) {
        FakeLayout layout;
        FakePageObject form(ct_Plot1dFcs);
        if (c.withLayout)
            form.SetNewChild(&layout);
        form.dragAction = c.dragAction;
        form.itemsPerDrop = c.itemsPerDrop;
        form.DropFileNames({QStringLiteral("a.fcs"), QStringLiteral("b.fcs")});
        EXPECT_EQ(!form.droppedNames.isEmpty(), c.applied) << c.dragAction << c.itemsPerDrop;
        ASSERT_EQ(layout.undo.Count(), c.undoItems) << c.dragAction << c.itemsPerDrop;
        if (c.undoItems) {
            EXPECT_EQ(layout.undo.GetUndoCaption(), QStringLiteral("drag and drop"));
            auto *collection = dynamic_cast<TundoCollection *>(layout.undo.GetItem(0));
            ASSERT_NE(collection, nullptr);
            EXPECT_EQ(collection->Items.Count(), c.itemsPerDrop);
        }
    }
}

TEST(CoreFormDrop, DragSourcesGiveTheirNames)
{
    QObject fileList, other;
    Tcoreform::SetDragSourceNames([&](QObject *source) {
        return source == &fileList ? QStringList{QStringLiteral("x.fcs")} : QStringList();
    });
    FakePageObject form(ct_Plot1dFcs);
    form.dragAction = 1;
    bool accept = true;
    form.DoContaineeDragOver(&form, &fileList, 1, 1, 0, accept);
    EXPECT_FALSE(accept) << "the form refuses every drag";
    form.DoContaineeDragDrop(&form, &other, 1, 1);
    EXPECT_TRUE(form.droppedNames.isEmpty());
    form.DoContaineeDragDrop(&form, &fileList, 1, 1);
    EXPECT_EQ(form.droppedNames, QStringList{QStringLiteral("x.fcs")});
    Tcoreform::SetDragSourceNames({});
}

namespace
{
class BoundGrid : public Tfcscoreform
{
public:
    BoundGrid() : Tfcscoreform(ct_dataCoreForm) {}
    QString ClassName() const override { return QStringLiteral("Tdatacoreform"); }
    bool changemyfcs(const QString &, int, TundoCollection *) override { return false; }
    bool ChangeFcsByID(int32_t, int, TundoCollection *) override { return false; }
};
} // namespace

TEST(FcsCoreForm, NextAndPreviousFiles)
{
    const QStringList list{QStringLiteral("/d/a.fcs"), QStringLiteral("/d/B.fcs"), QStringLiteral("/d/c.fcs")};
    struct Case
    {
        const char *bound; // nullptr: no file bound
        int step;
        bool next, prev;
    };
    const Case cases[] = {
        {"/d/b.FCS", 1, true, true}, // found without regard to case
        {"/d/c.fcs", 1, false, true},
        {"/d/a.fcs", 1, true, false},
        {"/d/a.fcs", 2, true, false},
        {"/d/a.fcs", 3, false, false},
        {"/d/c.fcs", 2, false, true},
        {"/d/c.fcs", 3, false, false},
        {"/e/a.fcs", 1, false, false}, // not in the list
        {nullptr, 1, false, false},
    };
    for (const Case &c : cases) {
        BoundGrid grid;
        Tfcs fcs;
        if (c.bound) {
            fcs.FileName = QString::fromLatin1(c.bound);
            grid.SetFcs(&fcs);
        }
        EXPECT_EQ(grid.HasNextFiles(list, c.step, true), c.next) << (c.bound ? c.bound : "none") << c.step;
        EXPECT_EQ(grid.HasPrevFiles(list, c.step, false), c.prev) << (c.bound ? c.bound : "none") << c.step;
        EXPECT_EQ(grid.GetFcsCount(), c.bound ? 1 : 0);
    }
}

TEST(FcsCoreForm, FileBindingAndStream)
{
    Tfcs fcs, other;
    fcs.FileName = QStringLiteral("/d/a.fcs");
    BoundGrid grid;
    grid.SetFcs(&fcs);
    EXPECT_EQ(grid.FcsID(), -1) << "no manager holds it";
    EXPECT_TRUE(grid.UsesFcsFile(&fcs));
    EXPECT_FALSE(grid.UsesFcsFile(&other));
    EXPECT_FALSE(grid.UsesFcsFile(nullptr));
    EXPECT_EQ(grid.getFcs(5), &fcs);
    QStringList names;
    grid.CollectFcsFiles(names, 1);
    grid.ListFcsFiles(names);
    EXPECT_EQ(names, (QStringList{fcs.FileName, fcs.FileName}));

    BoundGrid read;
    LoadStreamBytes(read, SavedStreamBytes(grid));
    EXPECT_EQ(read.FileName(), QStringLiteral("/d/a.fcs"));
    EXPECT_EQ(read.GetFirstFcs(), nullptr) << "the manager binds the file after loading";
}
