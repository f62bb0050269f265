/*
 * Sets up the QApplication and the names that QStandardPaths uses in application folders, shows
 * the main window and runs the event loop.
 */
#include "shell/application.h"

#include <QApplication>
#include <QMainWindow>

int runCytoquill(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Marrowby Software"));
    QApplication::setApplicationName(QStringLiteral("Cytoquill V2"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Cytoquill"));
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
