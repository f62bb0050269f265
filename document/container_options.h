#pragma once

// How an object sits in its container: the shown size as percentages of the object's size
// at zoom 100, the aspect lock of the format dialogs and drags, and the fill drawn under the
// object's picture.
//
// Component stream: LockAspectRatio, PercWidth, PercHeight (32-bit floats), Transparent,
// then the background's properties under "Backround." (with its extra "ColorGrad").

#include "foundation/background.h"
#include "foundation/int_persistent.h"

class TContainerOptions : public tIntPersistent
{
public:
    // Percentages 100, a solid background with the background's defaults.
    TContainerOptions();

    bool LockAspectRatio = false;
    float PercWidth = 100.0f;
    float PercHeight = 100.0f;
    // Only streamed: whether a container is transparent follows the background's style.
    bool Transparent = false;

    const tBackround &Backround() const { return m_backround; }
    tBackround &Backround() { return m_backround; }
    void SetBackround(const tBackround &value) { m_backround.Assign(value); }

    // Copies everything but Transparent.
    void Assign(const TContainerOptions &source);
    // Only from a TContainerOptions; anything else raises "Invalid assign to TContainerOptions".
    void Assign(const tIntPersistent &source) override;

    QString ClassName() const override { return QStringLiteral("TContainerOptions"); }
    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;
    IStreamPersistent *OwnedPersistent(const QString &propertyName) override;

private:
    tBackround m_backround;
};
