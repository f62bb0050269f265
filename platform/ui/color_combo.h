#pragma once

// The swatch combo of every dialog that picks a colour: the sixteen basic colours (no system
// colours), a colour set from outside that is not among them as an extra entry, and "Custom…"
// which opens the colour dialog. A selection of several objects whose colours differ shows
// no entry (the empty state).
//
// Colours are held as stored (0x00BBGGRR, the red byte lowest).

#include <QComboBox>
#include <cstdint>
#include <functional>
#include <optional>

class TColorCombo : public QComboBox
{
    Q_OBJECT

public:
    // The dialog behind "Custom…": the colour chosen, or none when the user cancelled.
    using TCustomPicker = std::function<std::optional<int32_t>(int32_t current, QWidget *parent)>;

    explicit TColorCombo(QWidget *parent = nullptr);

    // Selects the colour without emitting anything; a colour not in the list is added first.
    void SetColor(int32_t color);
    // No entry selected; Color() then gives the last colour set.
    void SetEmpty();
    bool HasColor() const { return currentIndex() >= 0 && currentIndex() != CustomIndex(); }
    int32_t Color() const { return m_color; }

    // The user's choice of an entry; for "Custom…" the dialog is shown and a cancelled dialog
    // selects the previous entry again. Tests call it with the index.
    void Choose(int index);

    // The picker in force (QColorDialog unless replaced); nullptr restores QColorDialog.
    static void SetCustomPicker(TCustomPicker picker);
    // Runs the picker in force: for other controls that offer the same colour dialog.
    static std::optional<int32_t> PickColor(int32_t current, QWidget *parent);

signals:
    // Only for the user's choice, never for SetColor.
    void colorChosen(int32_t color);

private:
    int CustomIndex() const { return count() - 1; }
    int IndexOf(int32_t color) const;
    void Select(int index);

    int32_t m_color = 0;
    int m_shownIndex = -1; // the entry shown before the user opened "Custom…"
};
