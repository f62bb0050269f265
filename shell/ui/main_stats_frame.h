#pragma once

// The Statistics page of the preferences: the defaults of new 2D and histogram statistics
// tables with their sizes, the column headings of copied statistics and the statistics font.

#include <QWidget>
#include <functional>

class QCheckBox;
class QPushButton;
class TUserOptions;
class TfrmAutosizeOptions;

class TfrmMainStats : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmMainStats(QWidget *parent = nullptr);

    // Binds the user options (not owned) and makes the frames over their records.
    void SetUserOptions(TUserOptions *options);
    void SetOnChange(std::function<void()> callback) { m_onChange = std::move(callback); }

    TfrmAutosizeOptions *Size2D() const { return m_size2D; }
    TfrmAutosizeOptions *Size1D() const { return m_size1D; }
    QCheckBox *CopyStatsHeaderBox() const { return m_chkCopyStatsHeader; }
    void btnStatFontClick();

private:
    void DoChange();

    TUserOptions *m_options = nullptr;
    bool m_loading = false;
    std::function<void()> m_onChange;
    QWidget *m_frame2D = nullptr;
    QWidget *m_frame1D = nullptr;
    TfrmAutosizeOptions *m_size2D = nullptr;
    TfrmAutosizeOptions *m_size1D = nullptr;
    QCheckBox *m_chkCopyStatsHeader = nullptr;
    QPushButton *m_btnStatFont = nullptr;
};
