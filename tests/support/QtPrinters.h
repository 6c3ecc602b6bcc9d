/*
 * Defines the PrintTo overloads that GoogleTest uses to show these Qt values as readable text in
 * assertion failures.
 */
#pragma once

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <optional>
#include <ostream>

// GoogleTest prints these in failure messages as text rather than bytes.

inline void PrintTo(const QString& value, std::ostream* out)
{
    *out << '"' << value.toStdString() << '"';
}
// The bytes are written as they are, inside quotes, with no escaping.
inline void PrintTo(const QByteArray& value, std::ostream* out)
{
    *out << '"' << value.toStdString() << '"';
}
inline void PrintTo(const QUrl& value, std::ostream* out)
{
    *out << value.toString().toStdString();
}
inline void PrintTo(const QPointF& value, std::ostream* out)
{
    *out << '(' << value.x() << ", " << value.y() << ')';
}
inline void PrintTo(const QSizeF& value, std::ostream* out)
{
    *out << value.width() << 'x' << value.height();
}
// Prints the top-left corner and then the size as "(x, y wxh)", for example (10, 20 30x40).
inline void PrintTo(const QRectF& value, std::ostream* out)
{
    *out << '(' << value.x() << ", " << value.y() << ' ' << value.width() << 'x' << value.height() << ')';
}
