#pragma once

// The base of the frames that edit a plot option record in place. The record is borrowed
// from the dialog or the preferences page. While the frame fills its controls (Updating)
// no store runs and nothing is announced.

#include <QWidget>
#include <functional>

class TfrmOptionsTemplate : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmOptionsTemplate(QWidget *parent = nullptr);

    bool Updating = false;
    std::function<void(TfrmOptionsTemplate &)> OnChange;

    // OnChange, unless the frame is filling its controls.
    void DoChange();
    virtual void LoadControls() = 0;

protected:
    // LoadControls under Updating.
    void Reload();
};
