#pragma once

#include <QString>
#include <memory>
#include <vector>

// One message of a validation.
struct TMsgClass
{
    enum Kind : uint8_t { Information = 0, Warning = 1, Error = 2 };
    QString source; // the item that produced the message
    uint8_t kind = Information;
    QString text;
};

// An owning list of validation messages.
class TMsgClassList
{
public:
    void Add(QString source, uint8_t kind, QString text)
    {
        m_items.push_back(std::make_unique<TMsgClass>(TMsgClass{std::move(source), kind, std::move(text)}));
    }
    int Count() const { return int(m_items.size()); }
    TMsgClass *GetItem(int index) const { return m_items.at(size_t(index)).get(); }
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<TMsgClass>> m_items;
};
