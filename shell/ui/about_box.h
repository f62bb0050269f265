#pragma once

// The about box of the Help menu: the product, its version and the research-use notice.

#include <QDialog>

class QLabel;

class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);

    // Stores the version text; the build label reads "Version number: " and the text.
    void SetVersion(const QString &version);
    const QString &VersionText() const { return m_version; }
    QLabel *BuildLabel() const { return m_buildlbl; }

private:
    QString m_version;
    QLabel *m_buildlbl = nullptr;
};
