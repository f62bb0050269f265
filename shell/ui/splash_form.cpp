/*
 * Shows a frameless grey window that stays on top, fitted to a picture read from a file and
 * centred on the primary screen. A picture that cannot be read is reported and leaves a plain
 * window of fixed size.
 */
#include "shell/ui/splash_form.h"

#include "platform/notify/notifier.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The size of the window without its picture.
constexpr int kPlainWidth = 320;
constexpr int kPlainHeight = 160;

} // namespace

Tsplashform::Tsplashform(const QString &pictureFile, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("splashform"));
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(grey);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_logoimg = new QLabel(this);
    m_logoimg->setObjectName(QStringLiteral("logoimg"));
    layout->addWidget(m_logoimg);
    // Must come before the centring, which uses the size set here. A plain 320 by 160 window in an
    // available area of 1920 by 1040 at the origin lands at 800, 440.
    FormCreate(pictureFile);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void Tsplashform::FormCreate(const QString &pictureFile)
{
    QImageReader reader(pictureFile);
    const QImage picture = reader.read();
    // A missing or unreadable file does not stop the window from opening; the reader's error text
    // goes into the message.
    if (picture.isNull()) {
        Notifier().Error(QStringLiteral("Cytoquill"), pictureFile + QStringLiteral(": ") + reader.errorString());
        setFixedSize(kPlainWidth, kPlainHeight);
        return;
    }
    // The window takes the picture's own size; the picture then stretches with it.
    m_logoimg->setScaledContents(false);
    m_logoimg->setPixmap(QPixmap::fromImage(picture));
    setFixedSize(picture.size());
    m_logoimg->setScaledContents(true);
    m_hasPicture = true;
}
