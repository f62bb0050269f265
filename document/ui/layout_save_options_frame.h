#pragma once

// Edits the data-file link mode and the saved items of a tSaveLayoutOptions: the radio group
// "FCS Files" (No Link, Link, Embed) and the group "Save Options" with one check box per
// tsaveitem. The record is bound, not owned; every click writes into it at once and then
// calls the change callback.
//
// In input mode the frame only displays: it stays disabled, its boxes carry the short names
// of what a layout file holds ("Regions", "Batch Items", ...), and it may be left without a
// record, which shows nothing selected. The layout open dialog uses it so.

#include <QWidget>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class tSaveLayoutOptions;

class TFrmLayoutSaveOptions : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmLayoutSaveOptions(QWidget *parent = nullptr);

    // Binds the record (not owned) and fills the controls. nullptr clears them and disables
    // the frame; it is allowed only in input mode (else raises).
    void SetSaveLayoutOptions(tSaveLayoutOptions *options);
    tSaveLayoutOptions *SaveLayoutOptions() const { return m_options; }
    // On: clears the controls, gives the boxes and their group their display names and leaves
    // the frame disabled from then on. Off: the editing names, and the bound record shown.
    void SetInputMode(bool on);
    bool InputMode() const { return m_inputMode; }
    void SetOnChange(std::function<void()> callback) { m_onChange = std::move(callback); }

    QGroupBox *StreamGroup() const { return m_streamGroup; }
    QGroupBox *ItemGroup() const { return m_itemGroup; }

protected:
    void DoChange();

private:
    struct TItemBox
    {
        QCheckBox *box;
        int item; // tsaveitem
    };
    void BuildControls();
    void LoadControls();
    void ClearControls();
    void ClearStreamButtons();
    void ItemClicked(int item, bool checked);
    void StreamTypeClicked(int index);

    tSaveLayoutOptions *m_options = nullptr;
    bool m_inputMode = false;
    std::function<void()> m_onChange;

    QGroupBox *m_streamGroup = nullptr;
    QButtonGroup *m_streamButtons = nullptr;
    QGroupBox *m_itemGroup = nullptr;
    QList<TItemBox> m_items;
};
