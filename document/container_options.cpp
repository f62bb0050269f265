/*
 * Holds, copies and streams the display settings of one container. The plain values pass through
 * WriteProperties and ReadProperty, which must agree on the property names, while the background
 * is written under its own prefix and is reached for reading through OwnedPersistent.
 */
#include "document/container_options.h"

TContainerOptions::TContainerOptions()
{
    m_backround.SetDefaults();
    // Must follow SetDefaults, so that solid wins over whatever style the defaults bring.
    m_backround.Style = br_solid;
}

void TContainerOptions::Assign(const TContainerOptions &source)
{
    LockAspectRatio = source.LockAspectRatio;
    PercWidth = source.PercWidth;
    PercHeight = source.PercHeight;
    m_backround.Assign(source.m_backround);
}

void TContainerOptions::Assign(const tIntPersistent &source)
{
    // AssignSourceAs does the type check and raises the error, so the typed overload, and with it
    // the same choice of copied fields, serves both ways in.
    Assign(AssignSourceAs<TContainerOptions>(source, "Invalid assign to TContainerOptions"));
}

void TContainerOptions::WriteProperties(TWriter &writer)
{
    writer.WriteBooleanProperty(QStringLiteral("LockAspectRatio"), LockAspectRatio);
    writer.WriteSingleProperty(QStringLiteral("PercWidth"), PercWidth);
    writer.WriteSingleProperty(QStringLiteral("PercHeight"), PercHeight);
    writer.WriteBooleanProperty(QStringLiteral("Transparent"), Transparent);
    WriteOwnedProperties(writer, QStringLiteral("Backround"), m_backround);
}

bool TContainerOptions::ReadProperty(const QString &name, TReader &reader)
{
    if (name == QLatin1String("LockAspectRatio"))
        LockAspectRatio = reader.ReadBoolean();
    else if (name == QLatin1String("PercWidth"))
        PercWidth = reader.ReadSingle();
    else if (name == QLatin1String("PercHeight"))
        PercHeight = reader.ReadSingle();
    else if (name == QLatin1String("Transparent"))
        Transparent = reader.ReadBoolean();
    else
        return false;
    return true;
}

IStreamPersistent *TContainerOptions::OwnedPersistent(const QString &propertyName)
{
    return propertyName == QLatin1String("Backround") ? &m_backround : nullptr;
}
