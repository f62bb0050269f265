#include "document/layout_file.h"

#include "document/class_factory.h"
#include "foundation/options/save_layout_options.h"
#include "platform/notify/notifier.h"
#include "platform/storage/compound_document.h"

#include <QMap>

class TLayoutFile::TFlags
{
public:
    QStringList names;
    QMap<QString, QString> values;
};

void TLayoutFileClasses::Allow(uint8_t code)
{
    if (code < m_allowed.size())
        m_allowed[code] = true;
}

bool TLayoutFileClasses::Allows(uint8_t code) const { return code < m_allowed.size() && m_allowed[code]; }

TLayoutFileClasses TLayoutFileClasses::FromFactory(const tMyClassFactory &factory)
{
    TLayoutFileClasses classes;
    for (uint8_t code = 1; code < 16; ++code)
        if (IsPageObjectCode(code) && factory.IsRegistered(code))
            classes.Allow(code);
    return classes;
}

TLayoutFile::TLayoutFile() : m_pictures(std::make_unique<tMetaFileList>()), m_flags(std::make_unique<TFlags>()) {}

TLayoutFile::~TLayoutFile() = default;

bool TLayoutFile::Open(const QString &path, uint8_t mode) { return Open(path, mode, Notifier()); }

bool TLayoutFile::Open(const QString &, uint8_t, INotifier &) { return false; }
int32_t TLayoutFile::GetLayoutVersion(const QString &, QStringList *, INotifier &) { return 0; }
void TLayoutFile::Save(tnewchild &, const tSaveLayoutOptions &) {}
void TLayoutFile::Commit() {}
void TLayoutFile::Load(tnewchild &) {}
void TLayoutFile::GetSlideImages(tMetaFileList &target) { target.Clear(); }
void TLayoutFile::SummaryToInfo(const QStringList &, TLayoutFileInfo &) {}
void TLayoutFile::SaveItemsFromInfo(const TLayoutFileInfo &, tSaveLayoutOptions &, tsaveitems) {}
void TLayoutFile::WriteBasicProperties(tnewchild &) {}
void TLayoutFile::ReadBasicProperties(tnewchild &) {}
void TLayoutFile::WriteSaveOptions(const tSaveLayoutOptions &) {}
void TLayoutFile::ReadSaveOptions(tSaveLayoutOptions &) {}
void TLayoutFile::WriteFcsManager(tnewchild &, const tSaveLayoutOptions &) {}
void TLayoutFile::ReadFcsManager(tnewchild &) {}
void TLayoutFile::WritePrintOptions(tnewchild &) {}
void TLayoutFile::ReadPrintOptions(tnewchild &) {}
void TLayoutFile::WriteSlideManager(tnewchild &) {}
void TLayoutFile::ReadSlideManager(tnewchild &) {}
void TLayoutFile::WriteGateManager(tnewchild &) {}
void TLayoutFile::ReadGateManager(tnewchild &) {}
void TLayoutFile::WriteBatchTrack(tnewchild &) {}
void TLayoutFile::ReadBatchTrack(tnewchild &) {}
void TLayoutFile::WriteParamLabels(tnewchild &) {}
void TLayoutFile::ReadParamLabels(tnewchild &) {}
void TLayoutFile::saveslide(tnewchild &, tslide &, const QString &) {}
void TLayoutFile::ReadSlideContainers(tnewchild &, const Storage &, tslide &) {}
QStringList TLayoutFile::ReadFileFlags() const { return {}; }
void TLayoutFile::WriteFileFlags(const QStringList &) {}
QByteArray TLayoutFile::SummaryText() const { return {}; }
