#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QCborValue>
#include <QJsonObject>
#include <QLatin1StringView>
#include <QString>

namespace tarnvik::api {

// A response key as the generated accessors and the response checker look it up, with the position the
// key has in a map that holds exactly the keys its selection set expects. QJsonObject keeps its keys
// sorted and unique, so there each key stands at a position known ahead; comparing the one key found there
// costs a fraction of QJsonObject's binary search. In a map with more or fewer keys another key may stand
// there; then the search runs, so the entry found is always the one QJsonObject::constFind() finds.
//
// Immutable once made; a key may be read from any thread.
class ResponseKey {
public:
    // `latin1` is the key in Latin-1 (GraphQL names are ASCII); a literal is not copied. The position
    // counts from 0.
    ResponseKey(QByteArray latin1, qsizetype expectedPosition);
    template <qsizetype Size>
    ResponseKey(const char (&literal)[Size], qsizetype expectedPosition)
        : ResponseKey(QByteArray::fromRawData(literal, Size - 1), expectedPosition)
    {
    }

    QLatin1StringView text() const { return QLatin1StringView(m_latin1); }
    QString toString() const { return text().toString(); }

    // The map's entry under this key; map.constEnd() when it has none.
    QJsonObject::const_iterator find(const QJsonObject& map) const;
    // The same with the map's entries as a QCborMap (QCborMap::fromJsonObject(map)), for a caller that looks
    // up several keys of one map and makes that view once.
    QJsonObject::const_iterator find(const QJsonObject& map, const QCborMap& entries) const;

private:
    QByteArray m_latin1;
    qsizetype m_expectedPosition;
    // The key as CBOR text. A QCborMap made from a QJsonObject shares its storage, and its iterator compares
    // a key in place, where QJsonObject's iterator makes a QString of every key it is asked for.
    QCborValue m_cborKey;
};

// "__typename", expected first: it sorts before every key that starts with a lower-case letter, as field
// names do.
const ResponseKey& typenameKey();

} // namespace tarnvik::api
