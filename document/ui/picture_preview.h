#pragma once

// Shows one picture stretched over the whole widget (page previews, whose pages and
// previews need not share a shape). The picture is not owned; nullptr shows the blank area.

#include <QWidget>

class QPicture;

class TPicturePreview : public QWidget
{
    Q_OBJECT

public:
    explicit TPicturePreview(QWidget *parent = nullptr);
    void SetPicture(const QPicture *picture);
    const QPicture *Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QPicture *m_picture = nullptr;
};
