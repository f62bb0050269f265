/*
 * Stands in for the surroundings of a batch run and records what the run does to them. The
 * layout's fileIndex is the shared state: IncrementFiles moves it, and FakeValueItem reads it
 * through its list's layout to decide its value, its validity and whether it throws. Time and user
 * answers come from the test, so a run neither sleeps nor waits for input.
 */
#pragma once

// Fakes of the batch run's tests: a notifier that answers questions from a queue and can act
// while the run breathes, a clock that only moves when waited on, a layout that counts
// prints, saves and file steps, a plot with a picture, and value items whose values follow
// the layout's file position.

#include "batch/run/batch_run.h"
#include "batch/tracking/batch_track.h"
#include "batch/tracking/batch_track_plot.h"
#include "platform/error.h"
#include "support/fake_layout_with_files.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <gtest/gtest.h>

#include <deque>
#include <functional>

class RunNotifier final : public INotifier
{
public:
    RunNotifier() : m_scope(this) {}
    void Information(const QString &, const QString &t) override { infos << t; }
    void Warning(const QString &, const QString &t) override { errors << t; }
    void Error(const QString &, const QString &t) override { errors << t; }
    // Answers come off the front of the queue, one per question; once it is empty the answer is
    // No, so a test without prepared answers declines. A wrong button set fails the test but still
    // gets an answer.
    Answer Ask(const QString &, const QString &t, TQuerySaveButtons b) override
    {
        questions << t;
        EXPECT_EQ(b, TQuerySaveButtons::YesNoYesToAll);
        if (answers.empty())
            return Answer::No;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    void ProcessPendingEvents() override
    {
        ++breaths;
        // The count is raised first, so a callback that acts on a given breath sees 1 on the first
        // call.
        if (onEvents)
            onEvents();
    }

    QStringList infos, errors, questions;
    std::deque<Answer> answers;
    std::function<void()> onEvents;
    int breaths = 0;

private:
    // Declared last, so it is built after the recording fields and destroyed before them.
    ScopedNotifier m_scope;
};

class FakeClock : public IBatchClock
{
public:
    qint64 NowMs() override { return now; }
    // Returns at once: from 0, Wait(200) makes NowMs give 200.
    void Wait(int ms) override
    {
        waits << ms;
        now += ms;
    }
    qint64 now = 0;
    QList<int> waits;
};

class BatchLayout : public FakeLayoutWithFiles
{
public:
    void Print(TBasePrintJobInfo &) override { ++prints; }
    // Really creates the file, with six bytes in it, so tests can look for it on disk. The name is
    // recorded before the file is opened, so saved also lists attempts that return false.
    bool saveLayoutFile(QString &name, const tSaveLayoutOptions *, const QString &folder, bool asCopy) override
    {
        EXPECT_TRUE(folder.isEmpty());
        EXPECT_FALSE(asCopy);
        saved << QFileInfo(name).fileName();
        QFile file(name);
        return file.open(QIODevice::WriteOnly) && file.write("layout") == 6;
    }
    void IncrementFiles(const QString &name, int step, bool all, bool overlays) override
    {
        EXPECT_TRUE(name.isEmpty());
        steps << step;
        allPlots = all;
        eachOverlay = overlays;
        // Steps add up without any limit: 1, 1 and -2 lead back to 0. The two flags above keep
        // just the latest call's values.
        fileIndex += step;
    }

    int prints = 0;
    QList<int> steps;
    QStringList saved;
    int fileIndex = 0;
    bool allPlots = false;
    bool eachOverlay = false;
};

class PicturePlot : public QObject, public IBatchTrackPlot
{
public:
    TPlotKind BatchPlotKind() const override { return pk2D; }
    int BatchOverlayCount() const override { return 1; }
    QString BatchOverlayKeyword(int, const QString &) const override { return {}; }
    QString BatchOverlayFileName(int) const override { return {}; }
    bool BatchHasMarker(int32_t) const override { return false; }
    bool BatchShowsGate(int32_t) const override { return false; }
    bool BatchQuadrantsVisible() const override { return false; }
    QString BatchIdentifierText() const override { return QStringLiteral("Dot plot 3"); }
    QPicture BatchCurrentPicture() override
    {
        QPicture picture;
        QPainter painter(&picture);
        painter.fillRect(QRect(0, 0, 24, 16), Qt::blue);
        // Recording must be finished before the picture is handed out.
        painter.end();
        return picture;
    }
};

// A value item whose value is computed from the layout's file position; it may raise or
// turn invalid from a given position on.
using ValueFn = std::function<QVariant(int fileIndex)>;
class FakeValueItem : public TBatchTrackStatItem
{
public:
    explicit FakeValueItem(TBatchTrackColl &list) : TBatchTrackStatItem(list, QStringLiteral("fake")) {}
    QString getDefaultName() const override { return QStringLiteral("Fake"); }
    QString description() const override { return {}; }
    bool isValid(QString &reason) const override
    {
        // With invalidFrom 2, positions 0 and 1 are left to the base check and 2 onwards are
        // invalid; -1 turns this off.
        if (invalidFrom >= 0 && Layout().fileIndex >= invalidFrom) {
            reason = QStringLiteral("gone");
            return false;
        }
        return TBatchTrackStatItem::isValid(reason);
    }
    QVariant getValue() const override
    {
        // Unlike invalidFrom this hits a single position: with raiseAt 2, position 3 gives a value
        // again. getValueStr throws there too, as it goes through getValue.
        if (raiseAt >= 0 && Layout().fileIndex == raiseAt)
            throw Exception(QStringLiteral("no value here"));
        return value(Layout().fileIndex);
    }
    QString getValueStr() const override { return getValue().toString(); }
    void Assign(const TBatchTrackItem &source) override
    {
        TBatchTrackStatItem::Assign(source);
        // Unchecked cast: source must be a FakeValueItem.
        const auto &s = static_cast<const FakeValueItem &>(source);
        value = s.value;
        raiseAt = s.raiseAt;
        invalidFrom = s.invalidFrom;
    }
    TBatchTrackItem &CreateOn(TBatchTrackColl &list) const override { return list.Add<FakeValueItem>(); }
    QByteArray StreamTag() const override { return QByteArrayLiteral("FAKEVAL"); }
    QString ClassName() const override { return QStringLiteral("FakeValueItem"); }

    ValueFn value = [](int) { return QVariant(); };
    int raiseAt = -1;
    int invalidFrom = -1;

private:
    // Requires the list's layout to be a BatchLayout; nothing checks it.
    const BatchLayout &Layout() const { return *static_cast<BatchLayout *>(getLayout()); }
};

