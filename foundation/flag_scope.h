#pragma once

// Sets a flag for a scope and puts its old value back when the scope is left, also by an
// exception.

class TFlagScope
{
public:
    explicit TFlagScope(bool &flag, bool value = true) : m_flag(flag), m_old(flag) { m_flag = value; }
    ~TFlagScope() { m_flag = m_old; }
    TFlagScope(const TFlagScope &) = delete;
    TFlagScope &operator=(const TFlagScope &) = delete;

private:
    bool &m_flag;
    bool m_old;
};
