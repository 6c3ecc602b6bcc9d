/*
 * Builds output types through factory functions and compares them by structure. Scalars carry
 * their ScalarKind, and an enumeration also its name. Objects share their field list, and non-null
 * and list wrappers share the wrapped type. Copies are cheap because these parts are held through
 * shared pointers to const data.
 */
#include "Api/GraphQL/OutputType.h"

#include "Api/GraphQL/Selection.h"

namespace tarnvik::api {

OutputType::OutputType(Kind kind, ScalarKind scalarKind) : m_kind(kind), m_scalarKind(scalarKind)
{
}

OutputType OutputType::string()
{
    return OutputType(Kind::scalar, ScalarKind::text);
}

OutputType OutputType::integer()
{
    return OutputType(Kind::scalar, ScalarKind::integer);
}

OutputType OutputType::boolean()
{
    return OutputType(Kind::scalar, ScalarKind::boolean);
}

OutputType OutputType::enumeration(QString enumName)
{
    OutputType type(Kind::scalar, ScalarKind::enumeration);
    type.m_enumName = std::move(enumName);
    return type;
}

OutputType OutputType::object(FieldList fields)
{
    // An object has no scalar kind; text only fills the field, and equality never reads it for an
    // object.
    OutputType type(Kind::object, ScalarKind::text);
    type.m_fields = std::make_shared<const FieldList>(std::move(fields));
    return type;
}

OutputType OutputType::nonNull(OutputType inner)
{
    // A wrapper copies the scalar kind of the type it wraps, so nonNull(list(integer())) reports
    // integer without unwrapping.
    OutputType type(Kind::nonNull, inner.m_scalarKind);
    type.m_inner = std::make_shared<const OutputType>(std::move(inner));
    return type;
}

OutputType OutputType::list(OutputType inner)
{
    OutputType type(Kind::list, inner.m_scalarKind);
    type.m_inner = std::make_shared<const OutputType>(std::move(inner));
    return type;
}

bool operator==(const OutputType& a, const OutputType& b)
{
    if (a.m_kind != b.m_kind)
        return false;
    switch (a.m_kind) {
    case OutputType::Kind::scalar:
        return a.m_scalarKind == b.m_scalarKind && a.m_enumName == b.m_enumName;
    case OutputType::Kind::object:
        // Object types compare their field lists element by element, through Selection's equality.
        return *a.m_fields == *b.m_fields;
    case OutputType::Kind::nonNull:
    case OutputType::Kind::list:
        // Wrappers of the same kind are equal when their wrapped types are, compared recursively.
        return *a.m_inner == *b.m_inner;
    }
    // Reached only with a Kind value outside the enumeration.
    return false;
}

} // namespace tarnvik::api
