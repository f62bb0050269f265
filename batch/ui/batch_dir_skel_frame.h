#pragma once

// Edits one TBatchDirFileSkel: "Output directory" (with a folder button) and "File skeleton".
// Every change is stored at once; a folder field that is left gets its trailing "/". Hosts
// check the skeleton themselves: they connect to Changed and watch the fields being left.

#include <QWidget>

class QLineEdit;
class QToolButton;
class TBatchDirFileSkel;

class TfrmBatchDirFileSkel : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmBatchDirFileSkel(QWidget *parent = nullptr);

    // Binds the record (not owned) and shows its two strings; no Changed is sent.
    void SetSkel(TBatchDirFileSkel *skel);
    TBatchDirFileSkel *Skel() const { return m_skel; }
    void SetEnabled(bool enabled);

    QLineEdit *edtOutputDir = nullptr;
    QToolButton *btnOutputDir = nullptr;
    QLineEdit *edtFileSkel = nullptr;

signals:
    // The user changed a field or chose a folder; the record holds the new value.
    void Changed();

private:
    void FolderLeft();
    void ChooseFolder();

    TBatchDirFileSkel *m_skel = nullptr;
    bool m_loading = false;
};
