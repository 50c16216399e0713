#pragma once

#include <QString>
#include <stdexcept>

// An error of the data layer, carrying the engine's own message so that the
// screen that catches it can show it unchanged.
class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    QString Message() const { return m_message; }

private:
    QString m_message;
};
