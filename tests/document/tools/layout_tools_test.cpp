// The layout's analysis tools without their dialogs: the region, sequence, label and
// compensation files, the results of the region list and compensation editor, a data
// file's header, parameter-math runs and batch set-up.

#include "analysis/compensation/compensation.h"
#include "analysis/compensation/compensation_manager.h"
#include "analysis/gates/gate_manager.h"
#include "analysis/gates/gate_test_support.h"
#include "analysis/gates/marker_gate_link.h"
#include "analysis/parammath/math_manager.h"
#include "analysis/statistics/calibration.h"
#include "batch/settings/batch_process_item.h"
#include "batch/tracking/batch_track.h"
#include "document/layout_document_fixture.h"
#include "document/undo_layout_data.h"
#include "foundation/broadcast.h"
#include "foundation/param_label_sets.h"
#include "foundation/typed_lists.h"
#include "support/file_size_limit.h"

#include <QFile>

namespace
{
// A file that can't be opened gives an empty array, just as an empty file does, so comparing
// against non-empty bytes also proves that the file exists.
QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a void function and returns from this helper alone: if the open fails, the
// failure is recorded but the calling test carries on. WriteOnly truncates, so an earlier file of
// the same name leaves no tail behind.
void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Turns the whole gate manager into bytes, so that one comparison covers the state before and
// after a load or an undo. The bytes carry no file tag; SaveRegionsTo puts that in front.
QByteArray GateStream(tgatemanager &gates)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    gates.SaveToStream(b);
    return b.data();
}

// Unlike the gate stream, this payload begins with its own tag and version byte, so it can be
// compared with a complete sequence file without skipping anything.
QByteArray MathPayload(TMathManager &math)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    math.SaveToPayload(b);
    return b.data();
}

// Gives the same bytes that SaveLabelsTo writes, which lets the label tests compare files and
// in-memory sets directly.
QByteArray LabelBytes(const TParamLabelSetList &sets)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    sets.SaveToStream(b);
    return b.data();
}

// Ten version-1 regions (the fourth deleted), as the first program wrote region files.
QByteArray VersionOneRegions()
{
    QByteArray v1;
    for (int i = 1; i <= 10; ++i) {
        V1GateWriter g;
        g.legacyKind = i == 4 ? "gtdeleted" : "gtRectangle";
        // Each arg call fills every occurrence of the lowest-numbered marker, so region 7 becomes
        // "7,7,17,17,". The regions overlap, but each has its own corners, so a point test can
        // tell that a region was read with its own numbers.
        g.pointText = QStringLiteral("%1,%1,%2,%2,").arg(i).arg(i + 10);
        // The components follow each other from the first byte, with no tag, count or separator.
        v1 += ComponentStreamBytes(g);
    }
    return v1;
}

// Returns a unique_ptr because AddSet takes the set over from its caller.
std::unique_ptr<TParamLabelSet> LabelSet(const QString &name)
{
    return std::make_unique<TParamLabelSet>(name);
}
} // namespace

class LayoutTools : public LayoutDocumentFixture
{
protected:
    tgatemanager &Gates() { return *doc->GetGateManager(); }
    QString Path(const QString &name) const { return QDir(folder.path()).filePath(name); }
    int UndoCount() { return doc->GetUndoManager()->Count(); }
    QString Newest() { return doc->GetUndoManager()->GetUndoCaption(); }
    // The kinds of the change notices the layout received after the first `from`.
    QList<int32_t> KindsSince(int from)
    {
        QList<int32_t> kinds;
        for (int i = from; i < doc->BroadcastList().Count(); ++i)
            kinds.append(doc->BroadcastList().GetItem(i)->Kind);
        return kinds;
    }
    // Gate 1 is a rectangle and gate 2 a marker. Both are made on the manager directly with a null
    // last argument or no undo item, so the undo list is still empty and a test can count its own
    // steps from zero.
    void TwoGates()
    {
        Gates().CreateRectangleGate(1, 1, 2, false, false, TRect{0, 0, 10, 10}, nullptr);
        Gates().CreateMarkerGate(2, 1, nullptr, false, 5, 20);
        Gates().gateFormulaAliasList = {"lymph=1", "mono=2"};
    }
};

// ---- region files ----------------------------------------------------------------------------

TEST_F(LayoutTools, SavedRegionFileStartsWithItsTagAndReadsBackEqual)
{
    // The bytes are taken before the save, so they serve both as the expected file content and as
    // the expected state after reading back.
    TwoGates();
    const QByteArray before = GateStream(Gates());
    ASSERT_TRUE(doc->SaveRegionsTo(Path("r.fmr")));
    const QByteArray file = FileBytes(Path("r.fmr"));
    // The explicit length 8 covers the seven letters and the version byte 2. What follows from
    // offset 8 is the manager stream and nothing else.
    EXPECT_TRUE(file.startsWith(QByteArray("gatemgr\x02", 8)));
    EXPECT_EQ(file.mid(8), before);

    // Both the gates and the aliases are changed first; otherwise a load that did nothing would
    // also pass the comparison below.
    Gates().deleteGate(2, nullptr);
    Gates().gateFormulaAliasList.clear();
    ASSERT_TRUE(doc->LoadRegionsFrom(Path("r.fmr")));
    EXPECT_EQ(GateStream(Gates()), before);
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(Newest(), "Import region information");
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join('\n').toStdString();

    // Undo returns to the state just before the load, when gate 2 had already been deleted, so one
    // gate is left and not two.
    doc->GetUndoManager()->Undo();
    EXPECT_EQ(Gates().GetGateCount(), 1);
}

// A region file whose manager stream cannot be read is an older one: ten regions from offset
// 0 that replace the gates, never adding to them; aliases stay.
TEST_F(LayoutTools, DamagedManagerStreamFallsBackToVersionOneRegionsThatReplaceTheGates)
{
    TwoGates();
    // Number 40 lies outside the file's range of 1 to 10. Gates 1 and 2 would be overwritten even
    // by a load that merged, so only this one shows whether the old gates were really dropped.
    Gates().CreateMarkerGate(40, 1, nullptr, false, 1, 2);
    WriteBytes(Path("old.fmr"), VersionOneRegions());
    ASSERT_TRUE(doc->LoadRegionsFrom(Path("old.fmr")));
    // Ten regions less the deleted fourth leave nine; number 4 stays free and the later regions
    // are not renumbered.
    EXPECT_EQ(Gates().GetGateCount(), 9);
    EXPECT_FALSE(Gates().GateNumberExists(40));
    EXPECT_FALSE(Gates().GateNumberExists(4));
    // Region 7 runs from (7,7) to (17,17), so (8,8) lies just inside it.
    EXPECT_TRUE(Gates().FindGate(7)->PointInGate(8, 8));
    EXPECT_EQ(Gates().gateFormulaAliasList, (QStringList{"lymph=1", "mono=2"}));
    EXPECT_EQ(UndoCount(), 1);
    doc->GetUndoManager()->Undo();
    EXPECT_TRUE(Gates().GateNumberExists(40));
    // Gates 1, 2 and 40 are back, all through the single step of the load.
    EXPECT_EQ(Gates().GetGateCount(), 3);
}

TEST_F(LayoutTools, RegionFileNeitherReaderTakesLeavesGatesAndUndoAlone)
{
    TwoGates();
    const QByteArray before = GateStream(Gates());
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    const QByteArray v1 = VersionOneRegions();
    // The cases fail at different depths: a good tag with text behind it, a manager stream cut
    // after 40 bytes, ten old regions short of their last 5 bytes, and no bytes at all. The third
    // matters most, since earlier regions can be read before the failure and must still not reach
    // the layout.
    const Case cases[] = {
        {"garbage.fmr", QByteArray("gatemgr\x02 this is no stream at all", 34)},
        {"cut.fmr", QByteArray("gatemgr\x02", 8) + GateStream(Gates()).left(40)},
        {"cutv1.fmr", v1.left(v1.size() - 5)},
        {"empty.fmr", QByteArray()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Path(c.name), c.bytes);
        // Cleared for each case, so the count of one below means one message per failed load.
        notifier.messages.clear();
        EXPECT_FALSE(doc->LoadRegionsFrom(Path(c.name)));
        ASSERT_EQ(notifier.messages.size(), 1);
        EXPECT_TRUE(notifier.messages[0].text.startsWith(
            "There was an error loading the gating information.  The error was "));
        // The full byte comparison catches a half-applied load that a gate count could miss.
        EXPECT_EQ(GateStream(Gates()), before);
        EXPECT_EQ(UndoCount(), 0);
    }
    // A file that doesn't exist must also give exactly one message; its wording is not pinned
    // here.
    notifier.messages.clear();
    EXPECT_FALSE(doc->LoadRegionsFrom(Path("missing.fmr")));
    EXPECT_EQ(notifier.messages.size(), 1);
}

// ---- parameter-math sequence files -------------------------------------------------------------

TEST_F(LayoutTools, SequenceFileRoundTripsAndRefusesAWrongTagOrVersion)
{
    TMathManager &math = *doc->GetMathManager();
    TMathItemCollection list;
    // Add returns a reference into the list, so the item is filled in before the list is handed to
    // the manager.
    TMathItem &item = list.Add();
    item.parm1 = 1;
    item.parm2 = 2;
    item.newParmName = "sum";
    item.region = "1";
    math.SetmathList(list);
    math.performOnLoad = true;
    const QByteArray saved = MathPayload(math);
    ASSERT_TRUE(doc->SaveSequenceTo(Path("s.fcf")));
    EXPECT_EQ(FileBytes(Path("s.fcf")), saved);
    EXPECT_TRUE(saved.startsWith(QByteArray("mathmgr\x02", 8)));

    struct Case
    {
        const char *name;
        QByteArray bytes;
        const char *message;
    };
    // The first two cases each change one byte and keep the length: index 6 breaks the tag, index
    // 7 turns version 2 into version 1. The cut file has a null message because only the common
    // prefix of its error is checked.
    const Case cases[] = {
        {"tag.fcf", "mathmgX" + saved.mid(7), "The file is not a valid Parameter Math Sequence file."},
        {"version.fcf", saved.left(7) + '\x01' + saved.mid(8),
         "The file is not a valid version 2 Parameter Math Sequence file."},
        {"cut.fcf", saved.left(saved.size() - 3), nullptr},
    };
    // The manager is reset so that its state differs from the saved file. A bad load that let
    // anything through would then show, and the good load at the end has real work to do.
    math.SetmathList(TMathItemCollection());
    math.performOnLoad = false;
    const QByteArray empty = MathPayload(math);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Path(c.name), c.bytes);
        notifier.messages.clear();
        EXPECT_FALSE(doc->LoadSequenceFrom(Path(c.name)));
        ASSERT_EQ(notifier.messages.size(), 1);
        const QString prefix = "There was an error loading the math information.  The error was ";
        EXPECT_TRUE(notifier.messages[0].text.startsWith(prefix)) << notifier.messages[0].text.toStdString();
        if (c.message)
            EXPECT_EQ(notifier.messages[0].text, prefix + c.message);
        EXPECT_EQ(MathPayload(math), empty);
        EXPECT_EQ(UndoCount(), 0);
    }

    // The good file comes last, after the loop has shown that the failures left no undo step, so
    // the newest caption must belong to this load.
    ASSERT_TRUE(doc->LoadSequenceFrom(Path("s.fcf")));
    EXPECT_EQ(MathPayload(math), saved);
    EXPECT_EQ(Newest(), "Import parameter math sequence");
    doc->GetUndoManager()->Undo();
    EXPECT_EQ(MathPayload(math), empty);
}

TEST_F(LayoutTools, RunSequenceWithoutDataFileSaysSo)
{
    // Both entry points report the same error when no data file is open, each with a message of
    // its own, and neither records a step.
    doc->RunMathSequenceOnAllFiles();
    doc->RunMathSequenceOnTopFile();
    EXPECT_EQ(notifier.Texts(), (QStringList{"Error: No FCS files are open", "Error: No FCS files are open"}));
    EXPECT_EQ(UndoCount(), 0);
}

TEST_F(LayoutTools, RunSequenceOnAllFilesAddsTheParameterAsOneUndoStep)
{
    Tfcs *file = Open(DataFile("a.fcs"));
    ASSERT_NE(file, nullptr);
    TMathItemCollection list;
    TMathItem &item = list.Add();
    item.parm1 = 1;
    item.parm2 = 2;
    item.newParmName = "sum";
    doc->GetMathManager()->SetmathList(list);
    doc->RunMathSequenceOnAllFiles();
    // The data file starts with two parameters and the sequence adds one. Keyword values are text,
    // hence the comparison with "3". Undo has to bring the header back too.
    EXPECT_EQ(file->GetKeywordValue("$PAR"), "3");
    EXPECT_EQ(Newest(), "Run parameter math sequence");
    doc->GetUndoManager()->Undo();
    EXPECT_EQ(file->GetKeywordValue("$PAR"), "2");
}

// ---- labels --------------------------------------------------------------------------------------

TEST_F(LayoutTools, LabelLoadErrorsNameTheirCauseAndKeepTheLabels)
{
    // Two sets are saved, and the layout is later given a different single set, so the kept labels
    // can't be mistaken for those in the file.
    TParamLabelSetList sets;
    sets.AddSet(LabelSet("first"));
    sets.AddSet(LabelSet("second"));
    doc->SetParamLabelSets(sets);
    ASSERT_TRUE(doc->SaveLabelsTo(Path("l.lbl")));
    const QByteArray good = FileBytes(Path("l.lbl"));
    EXPECT_EQ(good, LabelBytes(sets));

    struct Case
    {
        const char *name;
        QByteArray bytes;
        QString message;
    };
    // The file begins with a six-letter type followed by a version byte at index 6. The first case
    // spoils the type, the second the version, and the third cuts 4 bytes from the end so that a
    // set is incomplete. Each has to report its own cause.
    const Case cases[] = {
        {"type.lbl", "XRMLBL" + good.mid(6), "The file is not is not a valid parameter label file"},
        {"version.lbl", good.left(6) + '\x07' + good.mid(7), "Incorrect parameter label version"},
        {"set.lbl", good.left(good.size() - 4), "Incorrect parameter label file"},
    };
    TParamLabelSetList other;
    other.AddSet(LabelSet("only"));
    doc->SetParamLabelSets(other);
    const QByteArray kept = LabelBytes(*doc->GetParamLabelSets());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Path(c.name), c.bytes);
        notifier.messages.clear();
        EXPECT_FALSE(doc->LoadLabelsFrom(Path(c.name)));
        EXPECT_EQ(notifier.Texts(), QStringList{c.message});
        EXPECT_EQ(LabelBytes(*doc->GetParamLabelSets()), kept);
    }
    notifier.messages.clear();
    EXPECT_FALSE(doc->LoadLabelsFrom(Path("missing.lbl")));
    EXPECT_EQ(notifier.Texts(), QStringList{"Error occurred while loading the file"});

    ASSERT_TRUE(doc->LoadLabelsFrom(Path("l.lbl")));
    EXPECT_EQ(LabelBytes(*doc->GetParamLabelSets()), good);
    // Loading labels records no undo step, unlike loading regions or a sequence. The step comes
    // from ApplyLabelSets, checked next.
    EXPECT_EQ(UndoCount(), 0);

    doc->ApplyLabelSets(other);
    EXPECT_EQ(Newest(), "Parameter label change");
    // Undo goes back to the labels loaded from the file, which were in place when ApplyLabelSets
    // was called.
    doc->GetUndoManager()->Undo();
    EXPECT_EQ(LabelBytes(*doc->GetParamLabelSets()), good);
}

// ---- every save keeps the old file when it fails --------------------------------------------------

TEST_F(LayoutTools, FailingSavesKeepTheOldFileByteForByte)
{
    TwoGates();
    TMathItemCollection list;
    // The long names here and below make the data far larger than the 400-byte limit used later,
    // so the write can't fit.
    list.Add().newParmName = QString(3000, 'm');
    doc->GetMathManager()->SetmathList(list);
    TParamLabelSetList sets;
    for (int i = 0; i < 40; ++i)
        sets.AddSet(LabelSet(QString(100, QChar('a' + i % 26))));
    doc->SetParamLabelSets(sets);
    tCompensation set;
    set.SetDesc(QString(2000, 'c'));
    set.SetItem(TTargetParm(1), TSourceParm(2), 0.1, true);
    doc->GetCompensationManager()->AddComp(set);

    struct Case
    {
        const char *name;
        std::function<bool(const QString &)> save;
    };
    const Case cases[] = {
        {"r.fmr", [this](const QString &f) { return doc->SaveRegionsTo(f); }},
        {"s.fcf", [this](const QString &f) { return doc->SaveSequenceTo(f); }},
        {"l.lbl", [this](const QString &f) { return doc->SaveLabelsTo(f); }},
        {"c.cmp", [this](const QString &f) { return doc->SaveCompensationTo(f); }},
    };
    // At 300 bytes the old content fits under the 400-byte limit, and its uniform bytes match none
    // of the four formats.
    const QByteArray old(300, 'o');
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Path(c.name), old);
        notifier.messages.clear();
        bool saved = true;
        {
            // The limit holds for the inner block only. It has to be gone before the checks and
            // before the next case writes its old file.
            ScopedFileSizeLimit limit(400);
            saved = c.save(Path(c.name));
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(notifier.messages.size(), 1);
        EXPECT_EQ(FileBytes(Path(c.name)), old);
        // The filter matches names that contain the target name, so a leftover temporary such as
        // the target name with a suffix would raise the count above one.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).filter(c.name).size(), 1);
    }
    // Messages are cleared for each case, so this looks at those of the last one, the compensation
    // save.
    ASSERT_FALSE(notifier.messages.isEmpty());
}

// ---- compensation ------------------------------------------------------------------------------

class LayoutCompensation : public LayoutTools
{
protected:
    LayoutCompensation()
    {
        tCompensation a;
        a.SetDesc("first");
        a.SetItem(TTargetParm(2), TSourceParm(1), 0.25, true);
        doc->GetCompensationManager()->AddComp(a);
    }
    // The spill goes from parameter 2 into parameter 1, the reverse of the layout's starting set,
    // so the two never compare equal.
    static void AddSet(tCompensationManager &sets, const QString &desc, double spill)
    {
        tCompensation s;
        s.SetDesc(desc);
        s.SetItem(TTargetParm(1), TSourceParm(2), spill, true);
        sets.AddComp(s);
    }
    // Whether the layout's sets are, one by one, the same as those of other.
    bool SameSets(const tCompensationManager &other)
    {
        // Counts are compared first, which keeps the index valid for both managers. Order and IDs
        // matter as well: equal contents under another ID, or the same sets in another order,
        // count as different.
        const tCompensationManager &mine = *doc->GetCompensationManager();
        if (mine.Count() != other.Count())
            return false;
        for (int i = 0; i < mine.Count(); ++i)
            if (!mine.GetComp(i)->SameAs(*other.GetComp(i)) || mine.GetComp(i)->ID() != other.GetComp(i)->ID())
                return false;
        return true;
    }
};

TEST_F(LayoutCompensation, LoadReadsTheFileAsOneUndoStepAndABadFileChangesNothing)
{
    tCompensationManager file;
    AddSet(file, "from file", 0.5);
    AddSet(file, "second", 0.1);
    file.SaveToFile(Path("c.cmp"));

    // A separate copy, IDs included, that later changes to the layout's manager don't touch.
    tCompensationManager before;
    before.Assign(*doc->GetCompensationManager());
    // The two bad paths are a file of 600 meaningless bytes and one that was never written. Both
    // must give the same kind of message, with the path in it.
    WriteBytes(Path("bad.cmp"), QByteArray(600, 'x'));
    for (const QString &bad : {Path("bad.cmp"), Path("none.cmp")}) {
        notifier.messages.clear();
        EXPECT_FALSE(doc->LoadCompensationInfoFrom(bad));
        EXPECT_EQ(notifier.Texts(), QStringList{"Error loading " + bad});
        EXPECT_TRUE(SameSets(before));
        EXPECT_EQ(UndoCount(), 0);
    }

    // Taken after the failed loads, so only the notices of the good load are counted.
    const int notices = doc->BroadcastList().Count();
    ASSERT_TRUE(doc->LoadCompensationInfoFrom(Path("c.cmp")));
    // The file holds two sets and the layout held one, so equality shows that loading replaces the
    // sets; adding them would give three.
    EXPECT_TRUE(SameSets(file));
    EXPECT_EQ(Newest(), "Load Compensation Info");
    EXPECT_EQ(KindsSince(notices), QList<int32_t>{tBroadcastMsg::kCompensationChanged});
    doc->GetUndoManager()->Undo();
    EXPECT_TRUE(SameSets(before));
}

TEST_F(LayoutCompensation, LoadCompensationFileChecksItsUndoArgument)
{
    tCompensationManager file;
    AddSet(file, "from file", 0.5);
    file.SaveToFile(Path("c.cmp"));
    // An undo item that exists but isn't a collection. The call accepts a collection to add to, or
    // null, and throws for this type.
    auto wrong = std::make_unique<TUndoParamLabelSetListChange>();
    try {
        // If nothing is thrown, FAIL records the error and leaves the test by a plain return, so
        // the catch below doesn't swallow it.
        doc->LoadCompensationFile(Path("c.cmp"), wrong.get());
        FAIL() << "a wrong undo item was taken";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "invalid undo passed to Tnewchild.LoadCompensationFile");
    }
    // The failed load comes first, on the same collection, to show that an item is added only once
    // the file has been read. The later count of one then belongs to the good load alone.
    TundoCollection compound;
    EXPECT_FALSE(doc->LoadCompensationFile(Path("none.cmp"), &compound));
    EXPECT_EQ(compound.Items.Count(), 0);
    EXPECT_TRUE(doc->LoadCompensationFile(Path("c.cmp"), &compound));
    ASSERT_EQ(compound.Items.Count(), 1);
    EXPECT_EQ(compound.Items.GetItem(0)->ClassName(), "tUndoCompensationChange");
    EXPECT_EQ(compound.Items.GetItem(0)->Caption, "Load Compensation Info");
    // With null the sets are loaded and no undo item is handed back.
    EXPECT_TRUE(doc->LoadCompensationFile(Path("c.cmp"), nullptr));
}

TEST_F(LayoutCompensation, PreviewThenCancelLeavesEverySetAndNoUndo)
{
    tCompensationManager saved;
    saved.Assign(*doc->GetCompensationManager());
    tCompensationManager edited;
    edited.Assign(saved);
    AddSet(edited, "added", 0.3);
    // The preview puts the edited sets into the layout at once, without an undo step. The caller
    // must have copied the old sets beforehand, as that copy is the only way back.
    doc->PreviewCompensation(edited);
    EXPECT_TRUE(SameSets(edited));
    // A null second argument means cancel: the saved sets go back in.
    doc->EndCompensationEdit(saved, nullptr, true);
    EXPECT_TRUE(SameSets(saved));
    EXPECT_EQ(UndoCount(), 0);
}

TEST_F(LayoutCompensation, PreviewThenOkIsOneUndoStepBackToTheStateBeforeTheDialog)
{
    tCompensationManager saved;
    saved.Assign(*doc->GetCompensationManager());
    tCompensationManager edited;
    edited.Assign(saved);
    AddSet(edited, "added", 0.3);
    doc->PreviewCompensation(edited);
    // By now the layout already shows the edited sets, so the step has to be built from saved. One
    // built from the current state would undo to the preview and change nothing.
    doc->EndCompensationEdit(saved, &edited, true);
    EXPECT_TRUE(SameSets(edited));
    EXPECT_EQ(UndoCount(), 1);
    doc->GetUndoManager()->Undo();
    EXPECT_TRUE(SameSets(saved));
}

// ---- the region list ---------------------------------------------------------------------------

TEST_F(LayoutTools, RegionListOkIsOneStepThenAGateNoticeThenTheChangedAliases)
{
    TwoGates();
    const QByteArray before = GateStream(Gates());
    const int notices = doc->BroadcastList().Count();
    // The edit is made on a list built from the manager's, as the region list does; the manager
    // takes it over in ApplyRegionList.
    tgatelist gates(Gates().MyGateList);
    gates.Find(1)->name = "lymphocytes";
    doc->ApplyRegionList(gates, {"lymph=1", "mono=2 and 1"}, tintlist(), tintlist(), false);
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(Newest(), "Region List Change");
    EXPECT_EQ(Gates().FindGate(1)->name, "lymphocytes");
    // Order matters: the gate notice goes out before the alias notice. ASSERT is needed because
    // the next line takes the second notice by index and casts it by its kind.
    ASSERT_EQ(KindsSince(notices), (QList<int32_t>{tBroadcastMsg::kGateChanged, tBroadcastMsg::kAliasChanged}));
    auto *aliases = static_cast<tAliasChangedMsg *>(doc->BroadcastList().GetItem(notices + 1));
    // Only "mono" has a new formula. "lymph" is passed unchanged and so isn't named.
    EXPECT_EQ(aliases->Names, QStringList{"mono"});
    // Undoing the step gives back the gates and the aliases.
    doc->GetUndoManager()->Undo();
    EXPECT_EQ(Gates().FindGate(1)->name, QString());
    EXPECT_EQ(GateStream(Gates()), before);
}

TEST_F(LayoutTools, RegionListRemovesAndUnlinksInsideItsStep)
{
    TwoGates();
    TMarkerGateLink key;
    key.PlotID = 7;
    key.MarkerNum = 1;
    // The link is made with a null undo argument, which keeps the undo list empty for the count
    // below.
    Gates().linkGate(2, "plot 7 marker 1", nullptr, &key);
    ASSERT_TRUE(Gates().FindGate(2)->IsLinked());
    const int notices = doc->BroadcastList().Count();
    tgatelist gates(Gates().MyGateList);
    tintlist removed, unlinked;
    removed.AddInt(1);
    // Extract hands over ownership, so the gate is deleted here. A removal is told in two ways:
    // the gate is missing from the list and its number stands in removed.
    delete gates.Extract(gates.IndexOfNumber(1)).release();
    // Gate 2 stays in the list; its number in unlinked is what asks for the link to be cut.
    unlinked.AddInt(2);
    doc->ApplyRegionList(gates, Gates().gateFormulaAliasList, removed, unlinked, false);
    EXPECT_FALSE(Gates().GateNumberExists(1));
    EXPECT_FALSE(Gates().FindGate(2)->IsLinked());
    EXPECT_EQ(UndoCount(), 1);
    // Aliases unchanged: the gate notice alone.
    EXPECT_EQ(KindsSince(notices), QList<int32_t>{tBroadcastMsg::kGateChanged});
    // One undo must bring back both the removed gate and the cut link, which shows that both
    // changes were made inside the step.
    doc->GetUndoManager()->Undo();
    EXPECT_TRUE(Gates().GateNumberExists(1));
    EXPECT_TRUE(Gates().FindGate(2)->IsLinked());
}

// ---- calibrations and concentration ---------------------------------------------------------------

TEST_F(LayoutTools, CalibrationsAreOneUndoStep)
{
    TChannelCalibrationColl calibrations;
    // Starting from no calibrations, one item is enough to tell the applied state from the undone
    // one.
    calibrations.Add()->forParm = 3;
    doc->ApplyChannelCalibrations(calibrations);
    EXPECT_EQ(doc->GetChannelCalibration()->Count(), 1);
    EXPECT_EQ(Newest(), "Channel calibration items change");
    doc->GetUndoManager()->Undo();
    EXPECT_EQ(doc->GetChannelCalibration()->Count(), 0);
}

// ---- a data file's header ----------------------------------------------------------------------

class LayoutHeader : public LayoutTools
{
protected:
    QString Fixture()
    {
        return FcsFixtureBuilder()
            .Parameter(16, "1024")
            .Parameter(16, "1024")
            .Keyword("$COM", "before")
            .Events({{1, 2}, {3, 4}})
            .WriteTo(Path("h.fcs"));
    }
    // Changes a copy of the keyword lines, each of the form NAME=value. The file itself stays as
    // it was until EndHeaderEdit gets the copy.
    static QStringList Edited(const Tfcs &file)
    {
        QStringList keywords = file.Keywords;
        for (QString &line : keywords)
            if (line.startsWith("$COM="))
                line = "$COM=after";
        return keywords;
    }
    // Zero can mean either not loaded or loaded without a user, so the tests pair this with
    // IsOpen.
    int RefCount(const QString &path)
    {
        Tfcs *file = doc->GetFcsManager()->FindByName(path);
        return file ? doc->GetFcsManager()->RefCountOfFcs(file) : 0;
    }
    // A file nothing uses, chosen in the data-file dialog.
    Tfcs *ChooseFromDialog(const QString &path)
    {
        // The option makes ChooseHeaderFile ask even when it could pick a file itself, and the
        // queued path is the answer it gets.
        options.alwaysopendlg = true;
        prompts.dataFileAnswers.push_back(path);
        return doc->ChooseHeaderFile();
    }
    static QString Prompt(const QString &path)
    {
        return path + " is about to close and has been changed.Do you want to save the changes?";
    }
};

TEST_F(LayoutHeader, UnusedFileAsksThePromptAndYesWritesIt)
{
    const QString path = Fixture();
    Tfcs *file = ChooseFromDialog(path);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->Keywords.contains("$COM=before"));
    // Queued in advance because the question is asked inside EndHeaderEdit.
    notifier.answers.push_back(INotifier::Answer::Yes);
    const QStringList edited = Edited(*file);
    // The file may be unloaded by this call, so the pointer must not be used afterwards; the
    // checks below go by path.
    doc->EndHeaderEdit(*file, &edited);
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_EQ(notifier.messages[0].text, Prompt(path));
    EXPECT_EQ(RefCount(path), 0);
    EXPECT_FALSE(doc->GetFcsManager()->IsOpen(path));
    // A separate object reads the file from disk, so the new value can't come from memory.
    Tfcs reread;
    ASSERT_TRUE(reread.LoadFromFile(path, true));
    EXPECT_EQ(reread.GetKeywordValue("$COM"), "after");
    EXPECT_EQ(UndoCount(), 0);
}

TEST_F(LayoutHeader, UnusedFileAnsweredNoIsUnloadedUnsavedAndCancelJustReleases)
{
    const QString path = Fixture();
    const QByteArray original = FileBytes(path);
    Tfcs *file = ChooseFromDialog(path);
    ASSERT_NE(file, nullptr);
    // No answer is queued here, and the edit has to be dropped with the file's bytes untouched.
    const QStringList edited = Edited(*file);
    doc->EndHeaderEdit(*file, &edited);
    EXPECT_FALSE(doc->GetFcsManager()->IsOpen(path));
    EXPECT_EQ(FileBytes(path), original);

    // The file was unloaded above, so it is chosen afresh. Null keywords mean cancel: the
    // reference is given back and the file closes.
    file = ChooseFromDialog(path);
    ASSERT_NE(file, nullptr);
    doc->EndHeaderEdit(*file, nullptr);
    EXPECT_FALSE(doc->GetFcsManager()->IsOpen(path));
    EXPECT_EQ(UndoCount(), 0);
}

TEST_F(LayoutHeader, FailedSaveKeepsTheFileLoadedAndModified)
{
    const QString path = Fixture();
    const QByteArray original = FileBytes(path);
    Tfcs *file = ChooseFromDialog(path);
    ASSERT_NE(file, nullptr);
    notifier.answers.push_back(INotifier::Answer::Yes);
    const QStringList edited = Edited(*file);
    {
        // Too small for the file, so the save fails after the user has answered yes.
        ScopedFileSizeLimit limit(100);
        doc->EndHeaderEdit(*file, &edited);
    }
    EXPECT_EQ(FileBytes(path), original);
    // With no references left the file would normally be unloaded, but then the edit would be lost
    // along with the failed save. It stays loaded with the new keyword and is still marked as
    // modified.
    ASSERT_TRUE(doc->GetFcsManager()->IsOpen(path));
    Tfcs *kept = doc->GetFcsManager()->FindByName(path);
    EXPECT_TRUE(kept->Modified);
    EXPECT_EQ(kept->GetKeywordValue("$COM"), "after");
    EXPECT_EQ(RefCount(path), 0);
    // The save question is one message; the failure must add at least one more.
    EXPECT_GE(notifier.messages.size(), 2);
}

TEST_F(LayoutHeader, FileInUseChangesAsOneUndoStepAndKeepsItsReferenceCount)
{
    const QString path = Fixture();
    ASSERT_NE(Open(path), nullptr); // held as a plot holds it
    const int held = RefCount(path);
    // Naming it as the last opened file lets ChooseHeaderFile pick it without a dialog, so no
    // dialog answer is queued.
    doc->LastOpenedFcs = doc->GetFcsManager()->FindByName(path);
    Tfcs *file = doc->ChooseHeaderFile();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(RefCount(path), held + 1);
    const QStringList keywords = file->Keywords;
    const QStringList edited = Edited(*file);
    // Gives back only the reference taken by ChooseHeaderFile. The one from Open keeps the file
    // loaded, so the pointer remains valid and no save question is asked.
    doc->EndHeaderEdit(*file, &edited);
    EXPECT_TRUE(notifier.messages.isEmpty());
    EXPECT_EQ(RefCount(path), held);
    EXPECT_EQ(Newest(), path + " Header Change");
    EXPECT_EQ(file->GetKeywordValue("$COM"), "after");
    EXPECT_TRUE(file->Modified);
    doc->GetUndoManager()->Undo();
    EXPECT_EQ(file->Keywords, keywords);
    // The modified mark is undone together with the keywords.
    EXPECT_FALSE(file->Modified);
}

// ---- batch processing --------------------------------------------------------------------------

TEST_F(LayoutTools, BatchChecksNeedPlottedFilesInTheFileList)
{
    // A start value that no list index can have, so the 1 expected at the end must have been set
    // by the call.
    int first = -5, last = -5;
    EXPECT_FALSE(doc->CheckBatchFiles(first, last));
    EXPECT_EQ(notifier.Texts(), QStringList{"There are no open plots for which to perform batch processing."});

    const QString a = DataFile("a.fcs"), b = DataFile("b.fcs");
    Tfcs *fileB = Open(b);
    ASSERT_NE(fileB, nullptr);
    auto plot = std::make_unique<FakeFileObject>(ct_Plot1dFcs);
    plot->files = {fileB};
    Add(std::move(plot), TRect{0, 0, 50, 50});
    doc->SetFileList({a});
    notifier.messages.clear();
    EXPECT_FALSE(doc->CheckBatchFiles(first, last));
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_EQ(notifier.messages[0].text,
              "In order to perform batch processing, all of the open FCS files must be in the file list.  Currently " +
                  fileB->FileName +
                  "is on a plot, but is not in the file list.  Please go to the menu item FCS File->File list, and add " +
                  fileB->FileName + " to the list.");

    doc->SetFileList({a, fileB->FileName});
    notifier.messages.clear();
    EXPECT_TRUE(doc->CheckBatchFiles(first, last));
    EXPECT_TRUE(notifier.messages.isEmpty());
    // The list is now a.fcs at index 0 and b.fcs at index 1. Only b.fcs is plotted, so the range
    // starts and ends at 1.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);
}

TEST_F(LayoutTools, BatchSetupIsOneStepHoldingSettingsAndTracking)
{
    options.skipnum = 3;
    // An increment of -1 is filled in from the skip option, here 3, but only in the settings
    // prepared for editing. The layout keeps its -1 until the set-up is applied, and undo brings
    // that -1 back.
    doc->BatchSettings().increment = -1;
    TBatchProcessItem settings;
    doc->PrepareBatchSettings(settings);
    EXPECT_EQ(settings.increment, 3);
    EXPECT_EQ(doc->BatchSettings().increment, -1);
    settings.increment = 7;
    TBatchTrackColl tracking;
    doc->ApplyBatchSetup(settings, tracking);
    EXPECT_EQ(doc->BatchSettings().increment, 7);
    ASSERT_EQ(UndoCount(), 1);
    EXPECT_EQ(Newest(), "Batch process configuration change");
    // The cast shows that the single step is a collection. Its two items are checked in order,
    // settings first and tracking second.
    auto *compound = dynamic_cast<TundoCollection *>(doc->GetUndoManager()->GetItem(0));
    ASSERT_NE(compound, nullptr);
    ASSERT_EQ(compound->Items.Count(), 2);
    EXPECT_EQ(compound->Items.GetItem(0)->ClassName(), "TUndoBatchProcessItemChange");
    EXPECT_EQ(compound->Items.GetItem(1)->ClassName(), "TUndoBatchTrackCollChange");
    doc->GetUndoManager()->Undo();
    EXPECT_EQ(doc->BatchSettings().increment, -1);
}

// The region files the fuzz target starts from: both forms read as they should.
TEST_F(LayoutTools, CommittedRegionFilesReadInBothForms)
{
    // The order of the loads matters: the version-1 file follows the one with aliases, which shows
    // that the older form leaves the aliases alone.
    const QString dir = QStringLiteral(CQ_SOURCE_DIR "/tests/document/tools/region_files/");
    ASSERT_TRUE(doc->LoadRegionsFrom(dir + "three_gates.fmr"));
    EXPECT_EQ(Gates().GetGateCount(), 3);
    EXPECT_EQ(Gates().gateFormulaAliasList, (QStringList{"lymph=1", "both=1 A 2"}));
    ASSERT_TRUE(doc->LoadRegionsFrom(dir + "version1.fmr"));
    EXPECT_EQ(Gates().GetGateCount(), 9);
    EXPECT_EQ(Gates().gateFormulaAliasList, (QStringList{"lymph=1", "both=1 A 2"}));
    // This file holds a readable manager without gates, so it loads and clears the layout, whereas
    // a file of zero bytes is refused.
    ASSERT_TRUE(doc->LoadRegionsFrom(dir + "empty.fmr"));
    EXPECT_EQ(Gates().GetGateCount(), 0);
    // One step for each of the three loads, the empty one included.
    EXPECT_EQ(UndoCount(), 3);
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join('\n').toStdString();
}

TEST_F(LayoutTools, BatchWizardAndTrackingAreOneStepEach)
{
    const QString a = DataFile("a.fcs");
    doc->SetFileList({a});
    TBatchProcessItem settings;
    doc->PrepareBatchSettings(settings);
    settings.increment = 2;
    TBatchTrackColl tracking;
    const QString b = DataFile("b.fcs");
    // The new file list goes in together with the settings and the tracking, which is why undoing
    // this one step also takes b.fcs out of the list again.
    doc->ApplyBatchWizard(settings, {a, b}, tracking);
    EXPECT_EQ(*doc->GetFileList(), (QStringList{a, b}));
    EXPECT_EQ(doc->BatchSettings().increment, 2);
    ASSERT_EQ(UndoCount(), 1);
    // The comparison is exact, and this caption starts with a small letter, unlike the one from
    // ApplyBatchSetup.
    EXPECT_EQ(Newest(), "batch process configuration change");
    auto *compound = dynamic_cast<TundoCollection *>(doc->GetUndoManager()->GetItem(0));
    ASSERT_NE(compound, nullptr);
    EXPECT_EQ(compound->Items.Count(), 3);
    doc->GetUndoManager()->Undo();
    EXPECT_EQ(*doc->GetFileList(), QStringList{a});
    EXPECT_EQ(doc->BatchSettings().increment, 1);

    doc->ApplyBatchTracking(tracking);
    // The undone wizard step no longer counts, so the tracking change is the only one. It is
    // stored as a plain item and not inside a collection.
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(doc->GetUndoManager()->GetItem(0)->ClassName(), "TUndoBatchTrackCollChange");
}
