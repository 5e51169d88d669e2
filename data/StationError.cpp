/*
 * Keeps the message and a UTF-8 copy, whose buffer what() returns.
 */
#include "data/StationError.h"

StationError::StationError(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8())
{
}

const char *StationError::what() const noexcept
{
    return m_utf8.constData();
}
