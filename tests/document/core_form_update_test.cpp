// The update and drawing protocol of page objects: locks, the rebuild and dirty flags, the
// draw parameter and the cached picture.

#include "foundation/picture.h"
#include "support/fake_page_object.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
struct FakePage : ITcoreformID
{
    void SetInternalID(int32_t id) override { this->id = id; }
    int32_t GetInternalID() const override { return id; }
    int32_t id = 0;
};

// An object without a container that rebuilds at every update, so rebuilds count updates,
// with its first picture already drawn.
struct Counted
{
    Counted()
    {
        form.updateIfInvisible = true;
        QPicture p;
        form.getMetafile(p, nullptr);
    }
    FakePageObject form{ct_Plot1dFcs};
};

// Runs a sequence of steps: B BeginUpdate, E EndUpdate, U UpdateContents,
// f ReleaseUpdate(false), t ReleaseUpdate(true), G getMetafile.
void RunSteps(Tcoreform &form, const char *steps)
{
    for (const char *s = steps; *s; ++s) {
        QPicture picture;
        switch (*s) {
        case 'B': form.BeginUpdate(); break;
        case 'E': form.EndUpdate(); break;
        case 'U': form.UpdateContents(); break;
        case 'f': form.ReleaseUpdate(false); break;
        case 't': form.ReleaseUpdate(true); break;
        case 'G': form.getMetafile(picture, nullptr); break;
        default: FAIL() << "unknown step " << *s;
        }
    }
}
} // namespace

TEST(CoreFormUpdate, LockSequences)
{
    struct Case
    {
        const char *steps;
        int rebuilds;
        bool canUpdate;
    };
    const Case cases[] = {
        {"U", 1, true},
        {"BU", 0, false},     // under a lock nothing happens
        {"BUE", 1, true},
        {"BBUEE", 1, true},   // nested locks update once, at the end
        {"BBUE", 0, false},
        {"BE", 1, true},      // EndUpdate at 0 updates even when nothing was asked
        {"BUf", 0, true},     // released without refresh: nothing yet ...
        {"BUfG", 1, true},    // ... the next picture rebuilds
        {"BUfGG", 1, true},   // once
        {"BUfU", 1, true},
        {"BBUfE", 1, true},
        {"BUft", 1, true},    // kept update runs at the next refreshing release
        {"BfG", 0, true},     // nothing was asked under the lock
        {"E", 1, true},       // an extra EndUpdate at 0 updates ...
        {"EE", 2, true},
        {"f", 0, true},
        {"BGE", 1, true},     // a picture under the lock does not run the update
    };
    for (const Case &c : cases) {
        Counted counted;
        RunSteps(counted.form, c.steps);
        EXPECT_EQ(counted.form.rebuilds, c.rebuilds) << c.steps;
        EXPECT_EQ(counted.form.CanUpdate(), c.canUpdate) << c.steps;
    }
}

TEST(CoreFormUpdate, UnderALockNoFlagIsSetAndTheCountStaysAtZero)
{
    FakePageObject form(ct_Plot1dFcs);
    QPicture p;
    form.getMetafile(p, nullptr);
    form.BeginUpdate();
    form.UpdateContents();
    EXPECT_FALSE(form.GetRebuildFlag());
    EXPECT_EQ(form.updates, 0);
    form.ReleaseUpdate(false);
    form.ReleaseUpdate(false);
    form.EndUpdate();
    EXPECT_TRUE(form.CanUpdate());
    form.BeginUpdate();
    EXPECT_FALSE(form.CanUpdate()) << "the count went below 0";
}

TEST(CoreFormUpdate, WithoutContainerAnInvisibleObjectRebuildsAtItsNextPicture)
{
    FakePageObject form(ct_Plot1dFcs);
    form.UpdateContents();
    EXPECT_TRUE(form.GetRebuildFlag());
    EXPECT_EQ(form.rebuilds, 0);
    QPicture p;
    form.getMetafile(p, nullptr);
    EXPECT_EQ(form.rebuilds, 1);
    EXPECT_FALSE(form.GetRebuildFlag());
    EXPECT_FALSE(form.GetDirty());
}

TEST(CoreFormUpdate, DrawParameterDependence)
{
    FakePage page1, page2;
    struct Case
    {
        bool dependent;
        std::vector<TDrawParam> params;
        int rebuilds, drawings;
    };
    const Case cases[] = {
        {false, {nullptr, nullptr}, 0, 1},
        {false, {&page1, &page2, &page1}, 0, 1},
        {true, {&page1, &page1}, 1, 1},
        {true, {&page1, &page2}, 2, 2},
        {true, {&page1, &page2, &page2, &page1}, 3, 3},
        {true, {nullptr, nullptr}, 0, 1}, // the first parameter is none, as the last one was
    };
    for (const Case &c : cases) {
        FakePageObject form(ct_FcsRichEditCoreForm);
        form.drawParamDependent = c.dependent;
        for (TDrawParam param : c.params) {
            QPicture p;
            form.getMetafile(p, param);
        }
        EXPECT_EQ(form.rebuilds, c.rebuilds) << c.dependent << " " << c.params.size();
        EXPECT_EQ(form.drawings, c.drawings) << c.dependent << " " << c.params.size();
    }
    FakePageObject form(ct_FcsRichEditCoreForm);
    form.drawParamDependent = true;
    QPicture p;
    form.getMetafile(p, &page2);
    EXPECT_EQ(form.drawnFor, QList<TDrawParam>{&page2}) << "the page is passed on to the drawing";
}

TEST(CoreFormUpdate, ContentChangedOncePerDrawing)
{
    FakePageObject form(ct_Plot2dFcs);
    int fired = 0;
    QObject *sender = nullptr;
    form.SetOnContentChanged([&](QObject *s) {
        ++fired;
        sender = s;
    });
    QPicture p;
    form.getMetafile(p, nullptr);
    form.getMetafile(p, nullptr);
    form.SetDirty(true);
    form.getMetafile(p, nullptr);
    form.Setzoom(150);
    form.getMetafile(p, nullptr);
    form.UpdateContents();
    form.getMetafile(p, nullptr);
    form.getMetafile(p, nullptr);
    EXPECT_EQ(form.drawings, 4);
    EXPECT_EQ(fired, 4);
    EXPECT_EQ(sender, &form);
}

TEST(CoreFormUpdate, UnchangedZoomOrSizeMarksNothing)
{
    FakePageObject form(ct_picture);
    form.SetBounds(TRect::FromLTRB(10, 10, 110, 60));
    QPicture p;
    form.getMetafile(p, nullptr);
    form.Setzoom(100);
    form.SetBounds(TRect::FromLTRB(10, 10, 110, 60));
    form.SetBounds(TRect::FromLTRB(30, 40, 130, 90)); // moved, same size
    EXPECT_FALSE(form.GetDirty());
    form.getMetafile(p, nullptr);
    EXPECT_EQ(form.drawings, 1);

    form.Setzoom(200);
    EXPECT_TRUE(form.GetDirty());
    form.getMetafile(p, nullptr);
    form.SetWidth(101);
    EXPECT_TRUE(form.GetDirty());
    EXPECT_FALSE(form.GetRebuildFlag()) << "zoom and size redraw without a rebuild";
}

TEST(CoreFormUpdate, PictureFrameIsTheObjectsSize)
{
    FakePageObject form(ct_picture);
    form.SetBounds(TRect::FromLTRB(50, 50, 70, 60));
    QPicture picture;
    form.getMetafile(picture, nullptr);
    EXPECT_EQ(picture.boundingRect(), QRect(0, 0, 20, 10));

    QImage image(22, 12, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.drawPicture(0, 0, picture);
    }
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(19, 9), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(20, 9), QColor(Qt::white)) << "exactly width x height";
    EXPECT_EQ(image.pixelColor(19, 10), QColor(Qt::white));
}

TEST(CoreFormUpdate, CopyPictureToHandsOverThePicture)
{
    FakePageObject form(ct_picture);
    form.SetBounds(TRect::FromLTRB(0, 0, 30, 20));
    TPicture target;
    form.CopyPictureTo(target, nullptr);
    EXPECT_EQ(target.GetKind(), TPicture::Kind::Metafile);
    EXPECT_EQ(target.Metafile().boundingRect(), QRect(0, 0, 30, 20));
}

TEST(CoreFormSize, OrigSizeNeverBelowOne)
{
    FakePageObject form(ct_picture);
    for (int32_t v : {0, -5, std::numeric_limits<int32_t>::min()}) {
        form.SetOrigWidth(v);
        form.SetOrigHeight(v);
        EXPECT_EQ(form.GetOrigWidth(), 1) << v;
        EXPECT_EQ(form.GetOrigHeight(), 1) << v;
    }
    form.SetOrigWidth(7);
    EXPECT_EQ(form.GetOrigWidth(), 7);
}
