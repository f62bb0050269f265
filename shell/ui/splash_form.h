#pragma once

// The window shown while the main window is created: the program's picture, borderless, on
// top of everything and centred on the screen.

#include <QWidget>

class QLabel;

class Tsplashform : public QWidget
{
    Q_OBJECT

public:
    // pictureFile: "fcslog.bmp" in the program folder. A picture that cannot be read is
    // reported through the notifier and the window stays without one.
    explicit Tsplashform(const QString &pictureFile, QWidget *parent = nullptr);

    QLabel *Logo() const { return m_logoimg; }
    bool HasPicture() const { return m_hasPicture; }

private:
    void FormCreate(const QString &pictureFile);

    QLabel *m_logoimg = nullptr;
    bool m_hasPicture = false;
};
