// The background editor frame and "Edit Background".

#include "document/ui/background_editor.h"

#include "foundation/background.h"
#include "foundation/palette.h"
#include "platform/error.h"
#include "platform/ui/color_combo.h"
#include "support/scripted_file_chooser.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace
{
// Binds one background to one editor frame and counts the frame's change callbacks. GoogleTest
// builds a new fixture for each test, so every test starts with default settings and a count of
// zero.
class BackgroundEditor : public ::testing::Test
{
protected:
    BackgroundEditor()
    {
        background.SetDefaults();
        frame.SetOnChange([this](TBackroundEditBasic &sender) {
            EXPECT_EQ(&sender, &frame);
            ++changes;
        });
        // The frame gets a pointer, so its edits land directly in the background that the tests
        // read back. Binding must not call back: the callback is already set here, and the picture
        // test expects a count of 1 after its first click.
        frame.SetBackround(&background);
    }

    // Declared before the frame, so it is destroyed after it and the frame's pointer stays valid
    // for the frame's whole life.
    tBackround background;
    TBackroundEditBasic frame;
    int changes = 0;
};
} // namespace

TEST_F(BackgroundEditor, StylesLoadAndStoreThroughTheirButtons)
{
    frame.SetAllowTransparent(true);
    struct Case
    {
        tBackroundType style;
        QRadioButton *button;
    };
    const Case cases[] = {{br_image, frame.ImageButton()},
                          {br_solid, frame.SolidButton()},
                          {br_gradient, frame.GradientButton()},
                          {br_none, frame.TransparentButton()}};
    for (const Case &c : cases) {
        // Loading checks the background's button alone.
        background.Style = c.style;
        frame.SetBackround(&background);
        for (const Case &other : cases)
            EXPECT_EQ(other.button->isChecked(), other.button == c.button) << int(c.style);
    }
    for (const Case &c : cases) {
        // Start from a style other than the one under test, so the click has to move the
        // selection. Solid starts from gradient, the other three start from solid.
        background.Style = c.style == br_solid ? br_gradient : br_solid;
        frame.SetBackround(&background);
        const int before = changes;
        c.button->click();
        EXPECT_EQ(background.Style, c.style);
        EXPECT_EQ(changes, before + 1);
    }
}

TEST_F(BackgroundEditor, TransparentIsHiddenUnlessAllowedYetChecked)
{
    // Qt reports a child as visible only while its parents are shown, so without this the later
    // check for a visible button would fail.
    frame.show();
    background.Style = br_none;
    frame.SetBackround(&background);
    EXPECT_FALSE(frame.TransparentButton()->isVisible());
    EXPECT_TRUE(frame.TransparentButton()->isChecked());
    EXPECT_FALSE(frame.SolidButton()->isChecked());
    frame.SetAllowTransparent(true);
    EXPECT_TRUE(frame.TransparentButton()->isVisible());
    frame.SetAllowTransparent(false);
    EXPECT_FALSE(frame.TransparentButton()->isVisible());
}

TEST_F(BackgroundEditor, DirectionsColoursAndPlacesAreWrittenAtOnce)
{
    QComboBox &direction = *frame.DirectionCombo();
    ASSERT_EQ(direction.count(), 4);
    // The texts are compared exactly, including the two spaces in the second one.
    const QStringList texts = {"Bottom to Top", "Top to  Bottom", "Right to Left", "Left to Right"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(direction.itemText(i), texts[i]);
        // Store a neighbouring direction first, so that a missing write shows up: index 0 starts
        // from 1, and index 3 starts from 4 % 4 = 0.
        background.Gradient.direction = uint8_t((i + 1) % 4);
        direction.setCurrentIndex(i);
        // Setting the index from code does not emit activated, which Qt keeps for a choice by the
        // user, so the test emits it by hand.
        emit direction.activated(i);
        EXPECT_EQ(background.Gradient.direction, i) << texts[i].toStdString();
    }
    // Loading shows the stored direction and colours.
    background.Gradient = {QColorToColor(QColor(0, 0, 128)), QColorToColor(QColor(255, 255, 0)), 2};
    background.SolidColor = QColorToColor(QColor(0x12, 0x34, 0x56));
    frame.SetBackround(&background);
    EXPECT_EQ(direction.currentIndex(), 2);
    EXPECT_EQ(frame.StartColorCombo()->Color(), QColorToColor(QColor(0, 0, 128)));
    EXPECT_EQ(frame.EndColorCombo()->Color(), QColorToColor(QColor(255, 255, 0)));
    // A colour that is no standard swatch is still shown.
    EXPECT_EQ(frame.SolidColorCombo()->Color(), QColorToColor(QColor(0x12, 0x34, 0x56)));

    // Counting from here leaves out the callbacks of the direction loop. The three expected below
    // are one for the colour, one for the centre button and one for the stretch button.
    const int before = changes;
    TColorCombo &end = *frame.EndColorCombo();
    // findText returns -1 when the text is absent, so the assertion ends the test before a bad
    // index is used.
    const int lime = end.findText(QStringLiteral("Lime"));
    ASSERT_GE(lime, 0);
    end.setCurrentIndex(lime);
    emit end.activated(lime);
    EXPECT_EQ(background.Gradient.endColor, QColorToColor(QColor(0, 255, 0)));
    // Choosing an end colour must leave the other gradient fields as they were loaded.
    EXPECT_EQ(background.Gradient.startColor, QColorToColor(QColor(0, 0, 128)));
    EXPECT_EQ(background.Gradient.direction, 2);
    frame.CenterButton()->click();
    EXPECT_EQ(background.ImagePlace, ip_center);
    frame.StretchButton()->click();
    EXPECT_EQ(background.ImagePlace, ip_stretch);
    EXPECT_EQ(changes, before + 3);
    // No system colours among the swatches.
    for (int i = 0; i < end.count(); ++i)
        EXPECT_FALSE(end.itemText(i).startsWith(QStringLiteral("cl"))) << end.itemText(i).toStdString();
}

TEST_F(BackgroundEditor, PicturesLoadAndEveryOutcomeCallsBack)
{
    // The folder and the files in it are removed when this object goes out of scope.
    QTemporaryDir folder;
    const QString good = folder.filePath("good.bmp");
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(good, "BMP"));
    const QString bad = folder.filePath("bad.png");
    {
        // The inner block closes the file, so its text is flushed to disk before the frame tries
        // to read it as a picture.
        QFile file(bad);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("no picture");
    }
    // The answers are used in the order they are queued, one for each click on the picture button:
    // a good file, a bad file, then a cancel.
    ScriptedFileChooser chooser;
    chooser.Answer({good});
    chooser.Answer({bad});
    chooser.Cancel();

    frame.PictureButton()->click();
    // A fatal check, because the next line reads the first request.
    ASSERT_EQ(chooser.requests.size(), 1);
    EXPECT_EQ(chooser.requests[0].Title, QStringLiteral("Select Image"));
    EXPECT_EQ(background.ImageFileName(), good);
    EXPECT_EQ(frame.PictureEdit()->text(), good);
    EXPECT_FALSE(background.Image().IsEmpty());
    EXPECT_EQ(changes, 1);

    // A file that is no picture is ignored without a message.
    frame.PictureButton()->click();
    // The chooser opens with the file name currently in the background, here the one loaded by the
    // first click.
    EXPECT_EQ(chooser.requests[1].FileName, good);
    EXPECT_EQ(background.ImageFileName(), good);
    EXPECT_EQ(frame.PictureEdit()->text(), good);
    EXPECT_EQ(changes, 2);

    // Cancel changes nothing, but still calls back.
    frame.PictureButton()->click();
    EXPECT_EQ(background.ImageFileName(), good);
    EXPECT_EQ(changes, 3);
}

// The form is tested alone first, then through tBackround::Edit with the installed editor. In both
// cases the edits stay in the form's own background until the dialog is accepted.
TEST(BackgroundEditForm, EditsACopyAndNeedsABackground)
{
    TBackroundEditForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Edit Background"));
    try {
        form.Execute();
        // FAIL returns from the test, so the rest runs only if Execute has thrown.
        FAIL() << "no failure";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Called execute in backroundEditForm without setting fBackround"));
    }
    tBackround original;
    original.SetDefaults();
    original.Style = br_solid;
    form.SetBackround(original);
    form.Frame()->GradientButton()->click();
    EXPECT_EQ(form.Backround().Style, br_gradient);
    // Optional screenshot: when the variable holds a path, the form is shown, pending events are
    // processed so that it is laid out, and the picture is saved there. Otherwise the block is
    // skipped.
    if (const QByteArray path = qgetenv("CQ_BACKGROUND_PNG"); !path.isEmpty()) {
        form.show();
        QApplication::processEvents();
        form.grab().save(QString::fromLocal8Bit(path));
        form.hide();
    }
    EXPECT_EQ(original.Style, br_solid);

    // The installed editor: OK copies back, Cancel keeps the original.
    InstallBackroundEditor();
    const auto answer = [](bool ok) {
        // Edit blocks in a modal loop, so the answer must be queued before the call; the zero
        // timer then fires inside that loop. The flag is captured by value because this lambda has
        // returned by then.
        QTimer::singleShot(0, [ok] {
            auto *dialog = qobject_cast<TBackroundEditForm *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialog->Frame()->GradientButton()->click();
            ok ? dialog->accept() : dialog->reject();
        });
    };
    // Cancel goes first, while the original is still solid. Both runs click gradient, so only the
    // way the dialog is closed explains the different results.
    answer(false);
    EXPECT_FALSE(original.Edit());
    EXPECT_EQ(original.Style, br_solid);
    answer(true);
    EXPECT_TRUE(original.Edit());
    EXPECT_EQ(original.Style, br_gradient);
    // The editor is set on the class, not on one object, so it is cleared here to keep it from
    // reaching tests that run later.
    tBackround::SetEditor(nullptr);
}
