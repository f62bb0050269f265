#pragma once

#include <QString>
#include <QByteArray>
#include <exception>

// Base of every failure the program raises: a message text meant for the user.
// Windows and dialogs catch it at the user's action and show Message().
class Exception : public std::exception
{
public:
    explicit Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &Message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Declares a named exception class of the tree: CQ_DECLARE_EXCEPTION(E_FcsLoad, Exception)
#define CQ_DECLARE_EXCEPTION(Name, Base)                                   \
    class Name : public Base                                               \
    {                                                                      \
    public:                                                                \
        using Base::Base;                                                  \
    }

// An Assign source checked for its class: the source as S, or E(message) when it is of
// another class.
template <class S, class E = Exception, class B>
const S &AssignSourceAs(const B &source, const char *message)
{
    const auto *s = dynamic_cast<const S *>(&source);
    if (!s)
        throw E(QString::fromLatin1(message));
    return *s;
}
