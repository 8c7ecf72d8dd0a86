#pragma once

#include <QString>
#include <exception>

/// The program's own exception: a failure that ends the running handler and is
/// shown to the user through the standard exception report.
class NoteriaError : public std::exception
{
public:
    explicit NoteriaError(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    {}
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};
