/*
 * While a ScopedTestBoxes object lives, the maker for its class code builds TestPlotTextBox
 * objects, whose setters store into public fields. A test takes the box it was given and reads
 * those fields through AsTestBox.
 */
#pragma once

// A plot-bound box that only keeps what it is told, registered for a plot class while a test
// runs.

#include "pageobjects/plot_text_box.h"

class TestPlotTextBox : public IPlotTextBox
{
public:
    void SetSourceText(const QString &text) override { Text = text; }
    QString SourceText() const override { return Text; }
    void SetFirstCharColor(TColor color) override { FirstCharColor = color; }
    void SetRightJustified(bool right) override { RightJustified = right; }
    void BindToPlot(Tcoreform *plot) override { Plot = plot; }
    QFont DefaultFont() const override { return QFont(QStringLiteral("Arial"), 10); }
    void SetBoxRect(const TRect &rect) override { Rect = rect; }
    TRect BoxRect() const override { return Rect; }
    void SetBoxVisible(bool visible) override { Visible = visible; }
    bool BoxVisible() const override { return Visible; }
    void SetHolderState(int state) override { HolderState = state; }
    // Leaves the painter untouched; a test checks that a paint was asked for by the count, not by
    // pixels.
    void PaintOnPlot(QPainter &) override { ++Paints; }

    QString Text;
    TColor FirstCharColor = 0;
    bool RightJustified = false;
    Tcoreform *Plot = nullptr;
    TRect Rect;
    bool Visible = true;
    int HolderState = 0;
    int Paints = 0;
};

class ScopedTestBoxes
{
public:
    explicit ScopedTestBoxes(uint8_t classCode) : m_code(classCode)
    {
        SetPlotTextBoxMaker(classCode, [] { return std::make_unique<TestPlotTextBox>(); });
    }
    // Registers an empty maker for the code rather than putting back an earlier one.
    ~ScopedTestBoxes() { SetPlotTextBoxMaker(m_code, {}); }

private:
    uint8_t m_code;
};

// The cast is unchecked, so box must be non-null and come from the test maker.
inline const TestPlotTextBox &AsTestBox(const std::unique_ptr<IPlotTextBox> &box)
{
    return static_cast<const TestPlotTextBox &>(*box);
}
