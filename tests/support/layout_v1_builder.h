#pragma once

// Synthetic first-generation layouts for tests and fuzzer seeds: component streams written
// value by value with the project's own writer, put into an archive or an in-memory set of
// entries. Independent of the classes that read them.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class TWriter;

class TV1Component
{
public:
    explicit TV1Component(QString className, QString objectName = {});

    TV1Component &Int(const QString &name, qint64 value);
    TV1Component &Float(const QString &name, double value);
    TV1Component &Str(const QString &name, const QString &value);
    TV1Component &Bool(const QString &name, bool value);
    TV1Component &Ident(const QString &name, const QString &value);
    TV1Component &Set(const QString &name, const QStringList &members);
    // A named extra: the name, a list of the strings, the list's end.
    TV1Component &StringList(const QString &name, const QStringList &values);
    // Left, Top, Width, Height.
    TV1Component &Bounds(int left, int top, int width, int height);
    TV1Component &Child(const TV1Component &child);

    // "TPF0" and the component.
    QByteArray Bytes() const;
    // The same behind a resource header naming the class in upper case.
    QByteArray BytesWithResourceHeader() const;
    void WriteTo(TWriter &writer) const;

private:
    QString m_className;
    QString m_objectName;
    QList<std::function<void(TWriter &)>> m_properties;
    QList<TV1Component> m_children;
};

class TV1LayoutBuilder
{
public:
    TV1LayoutBuilder();
    // Header lines "name=value" (the builder starts with none).
    TV1LayoutBuilder &Header(const QString &name, const QString &value);
    TV1LayoutBuilder &Entry(const QString &name, const QByteArray &bytes);
    // printOpts.tmp with pages across and down and letter paper with half-inch margins.
    TV1LayoutBuilder &PrintOptions(int across, int down, int zoom = 100);

    const QList<QPair<QString, QByteArray>> &Entries() const { return m_entries; }
    QByteArray HeaderText() const;
    // Writes the archive; with "templatever.tmp" first.
    void WriteArchive(const QString &path) const;

private:
    QStringList m_header;
    QList<QPair<QString, QByteArray>> m_entries;
};

// Every entry of the layout: "templatever.tmp", "header.tmp", then those added.
QList<QPair<QString, QByteArray>> V1Entries(const TV1LayoutBuilder &builder);
