#pragma once

#include "foundation/options/shared_enum_names.h"
#include "foundation/options/option_enums.h"

// Save choices of a layout and the autosave setting. A new record is all off until
// SetDefaults.
class tSaveLayoutOptions : public TOptionRecord
{
public:
    bool DoAutoSave = false;
    qint32 AutoSaveTime = 0; // minutes between autorecovery saves
    TFcsStreamType FcsStreamType = fst_NoFiles;
    tsaveitems SaveItems;
    bool savelayoutrelative = false; // data-file paths relative to the layout

    void SetDefaults();

    QString ClassName() const override { return QStringLiteral("tSaveLayoutOptions"); }
    void VisitProperties(TPropertyVisitor &v) override;
    void Assign(const TOptionRecord &source) override;
};

// The component through which a layout file stores its tSaveLayoutOptions.
class tSaveLayoutOptionsWrapper : public TOptionRecord
{
public:
    const tSaveLayoutOptions &SaveLayoutOptions() const { return m_options; }
    tSaveLayoutOptions &SaveLayoutOptions() { return m_options; }
    void SetSaveLayoutOptions(const tSaveLayoutOptions &options) { m_options.Assign(options); }

    QString ClassName() const override { return QStringLiteral("tSaveLayoutOptionsWrapper"); }
    void VisitProperties(TPropertyVisitor &v) override;
    void Assign(const TOptionRecord &source) override;

private:
    tSaveLayoutOptions m_options;
};
