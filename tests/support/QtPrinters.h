/*
 * Gives gtest readable printers for the Qt values that tests compare, picked up through overload
 * lookup on PrintTo.
 */
#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable failure output for the Qt values tests compare.
inline void PrintTo(const QString& value, std::ostream* os)
{
    *os << '"' << value.toStdString() << '"';
}

// The bytes are written as they are, with no escaping, so control or non-UTF-8 bytes reach the
// output unchanged.
inline void PrintTo(const QByteArray& value, std::ostream* os)
{
    *os << '"' << value.toStdString() << '"';
}

// Example: the list of "a" and "b" prints as {"a", "b"}, with each element quoted by the QString
// printer.
inline void PrintTo(const QStringList& value, std::ostream* os)
{
    *os << '{';
    for (qsizetype i = 0; i < value.size(); ++i) {
        *os << (i ? ", " : "");
        PrintTo(value[i], os);
    }
    *os << '}';
}

// The rectangle is printed as position and then size, matching the constructor's argument order.
inline void PrintTo(const QRect& value, std::ostream* os)
{
    *os << "QRect(" << value.x() << ", " << value.y() << ", " << value.width() << ", " << value.height()
        << ')';
}

inline void PrintTo(const QSize& value, std::ostream* os)
{
    *os << "QSize(" << value.width() << ", " << value.height() << ')';
}
