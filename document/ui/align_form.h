#pragma once

// "Alignment": how the selected objects line up, across and down. Each group's choice is
// its option's index: 0 no change, 1 the near sides (left, top), 2 the centres, 3 the far
// sides (right, bottom), 4 the extent (widths, heights).

#include <QDialog>

#include <cstdint>

class QButtonGroup;

class TAlignFormDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TAlignFormDlg(QWidget *parent = nullptr);

    uint8_t Horizontal() const { return m_horizontal; }
    uint8_t Vertical() const { return m_vertical; }
    // True on OK.
    bool Execute();

    QButtonGroup *HorizontalGroup() const { return m_horizontalGroup; }
    QButtonGroup *VerticalGroup() const { return m_verticalGroup; }

private:
    QButtonGroup *MakeGroup(const QString &title, const QStringList &options, uint8_t &choice, QWidget *&box);

    uint8_t m_horizontal = 0;
    uint8_t m_vertical = 0;
    QButtonGroup *m_horizontalGroup;
    QButtonGroup *m_verticalGroup;
};
