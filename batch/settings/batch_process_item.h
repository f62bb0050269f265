#pragma once

#include "platform/streaming/persistent.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <cstdint>
#include <memory>

class TBatchDirFileSkel;
class TBasePrintJobInfo;
class TPptConvertSettings;
class tSaveLayoutOptions;

enum TFormsToIterateOn : uint8_t { it_All = 0, it_Selected = 1 };

// The settings of a batch run over one layout: how far the data files step after each
// iteration, how many iterations run and what each does (print, save the layout under a
// numbered name, track statistics, keywords and pictures, save a presentation). The layout
// holds one for its whole life and stores it; dialogs and the run work on copies.
class TBatchProcessItem : public IStreamPersistent
{
public:
    TBatchProcessItem();
    ~TBatchProcessItem() override;
    TBatchProcessItem(const TBatchProcessItem &) = delete;
    TBatchProcessItem &operator=(const TBatchProcessItem &) = delete;

    // Everything to its default except the two file skeletons.
    virtual void SetDefaults();
    // Raises "Invalid parameter passed to TBatchProcessItem.assign" for another class.
    virtual void Assign(const IStreamPersistent &source);

    // The version Int32 (any value is accepted on reading), then the component stream.
    void SaveToStream(QIODevice &device);
    void LoadFromStream(QIODevice &device);
    QByteArray StreamBytes();
    void SetStreamBytes(const QByteArray &bytes);

    // The checks the set-up runs before accepting: the first failing one gives message.
    // The report check may append "/" to RepOutputDir.
    bool Validate(QString &message);
    bool ValidateSkelStart(QString &message) const;
    bool ValidatePrint(QString &message) const;
    bool ValidateSaveLayout(QString &message) const;
    bool ValidatePresentation(QString &message) const;
    bool ValidateTracking(QString &message);
    bool ValidateReport(QString &message);

    int32_t GetNumCopies() const;
    void SetNumCopies(int32_t copies);

    TBasePrintJobInfo &printJobInfo() { return *m_printJobInfo; }
    const TBasePrintJobInfo &printJobInfo() const { return *m_printJobInfo; }
    void SetprintJobInfo(const TBasePrintJobInfo &job);
    TBatchDirFileSkel &saveLayoutDirSkel() { return *m_saveLayoutDirSkel; }
    const TBatchDirFileSkel &saveLayoutDirSkel() const { return *m_saveLayoutDirSkel; }
    TBatchDirFileSkel &pptDirSkel() { return *m_pptDirSkel; }
    const TBatchDirFileSkel &pptDirSkel() const { return *m_pptDirSkel; }
    TPptConvertSettings &pptConvertSettings() { return *m_pptConvertSettings; }
    const TPptConvertSettings &pptConvertSettings() const { return *m_pptConvertSettings; }
    tSaveLayoutOptions &SaveLayoutOptions() { return *m_saveLayoutOptions; }
    const tSaveLayoutOptions &SaveLayoutOptions() const { return *m_saveLayoutOptions; }

    bool convertToPpt = false;
    int32_t increment = 1; // -1: not set, the user's file step takes its place
    int32_t numIter = 1;
    bool ConfirmEveryIter = false;
    bool IncEachOverlay = true;
    bool DoPrint = true;
    bool Savelayout = false;
    bool trackPictures = true;
    bool trackStatsText = false;
    QString TrackStatsTextFile;
    bool TrackStatsExcel = true;
    bool TrackStatsExcelColumn = true;
    bool TrackBatchItems = true;
    TFormsToIterateOn FormsToIterateOn = it_All;
    QString RepTemplateFile;
    QString RepOutputDir;
    bool RepUseNewWorksheet = true;
    QString RepWorkbookName;
    QString RepWorkbookSkel;
    int32_t SkelStart = 1;

    QString ClassName() const override { return QStringLiteral("TBatchProcessItem"); }
    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;
    IStreamPersistent *OwnedPersistent(const QString &propertyName) override;

protected:
    virtual std::unique_ptr<TBasePrintJobInfo> CreatePrintJobInfo();

private:
    std::unique_ptr<TBatchDirFileSkel> m_saveLayoutDirSkel;
    std::unique_ptr<TPptConvertSettings> m_pptConvertSettings;
    std::unique_ptr<TBatchDirFileSkel> m_pptDirSkel;
    std::unique_ptr<tSaveLayoutOptions> m_saveLayoutOptions;
    std::unique_ptr<TBasePrintJobInfo> m_printJobInfo;
    std::unique_ptr<IStreamPersistent> m_saveOptionsStream; // reads and writes m_saveLayoutOptions
};
