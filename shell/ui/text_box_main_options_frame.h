#pragma once

// The Text Boxes page of the preferences: the background, font and size of new text boxes
// (a tTextBoxOptions), written into the bound record at once.

#include "document/ui/background_editor.h"

#include <functional>

class QLabel;
class QPushButton;
class TfrmDefaultSizeOptions;
class tTextBoxOptions;

class TfrmTextBoxMainOptions : public TBackroundEditBasic
{
    Q_OBJECT

public:
    explicit TfrmTextBoxMainOptions(QWidget *parent = nullptr);

    // Binds the record (not owned) and fills the controls.
    void SetTextBoxOptions(tTextBoxOptions *options);
    // The change callback of the whole page (background, font and size).
    void SetOnPageChange(std::function<void()> callback);

    // "name size pt".
    static QString FontCaption(const QString &family, int pointSize);
    QLabel *FontLabel() const { return m_lblFont; }
    TfrmDefaultSizeOptions *SizeFrame() const { return m_size; }
    void btnFontClick();

private:
    void ShowFont();

    tTextBoxOptions *m_options = nullptr;
    std::function<void()> m_onPageChange;
    QLabel *m_lblFont = nullptr;
    QPushButton *m_btnFont = nullptr;
    TfrmDefaultSizeOptions *m_size = nullptr;
};
