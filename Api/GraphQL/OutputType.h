#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace tarnvik::api {

class Selection;
using FieldList = std::vector<Selection>;

// The kinds of value a scalar field holds: ID and String as text, Int as a 64-bit integer, Boolean, and
// the schema's enumerations (held as their raw text).
enum class ScalarKind { text = 1, integer, boolean, enumeration };

// A field's GraphQL output type: a scalar, an object (the nested set's field list), or one of them wrapped
// in non-null and list markers. A nullable type is simply not wrapped in non-null.
class OutputType {
public:
    enum class Kind { scalar = 1, object, nonNull, list };

    static OutputType string();
    static OutputType integer();
    static OutputType boolean();
    static OutputType enumeration(QString enumName);
    static OutputType object(FieldList fields);
    static OutputType nonNull(OutputType inner);
    static OutputType list(OutputType inner);

    Kind kind() const { return m_kind; }
    ScalarKind scalarKind() const { return m_scalarKind; }
    const QString& enumName() const { return m_enumName; }
    // Of non-null and list: the wrapped type.
    const OutputType& inner() const { return *m_inner; }
    // Of object: the nested set's field list; its address stays while any copy of this type lives.
    const FieldList& fields() const { return *m_fields; }

    friend bool operator==(const OutputType& a, const OutputType& b);

private:
    OutputType(Kind kind, ScalarKind scalarKind);

    Kind m_kind;
    ScalarKind m_scalarKind;
    QString m_enumName;
    std::shared_ptr<const OutputType> m_inner;
    std::shared_ptr<const FieldList> m_fields;
};

} // namespace tarnvik::api
