#pragma once

// Drives the next modal dialog of a test: once one is shown, the driver runs inside its event
// loop (and must end it).

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

inline void WhenModal(std::function<void(QWidget *dialog)> drive)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, drive = std::move(drive)] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        drive(dialog);
    });
    timer->start();
}
