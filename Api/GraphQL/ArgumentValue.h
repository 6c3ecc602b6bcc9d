#pragma once

#include <QString>

#include <map>
#include <memory>

namespace tarnvik::api {

class ArgumentValue;
// A field's arguments, or an input-object literal's fields, by name.
using Arguments = std::map<QString, ArgumentValue>;

// An argument as a document writes it: a reference to one of the operation's variables, an integer, a
// text (enumeration literals are held as their raw text), or an input-object literal.
class ArgumentValue {
public:
    enum class Kind { variable = 1, integer, text, object };

    static ArgumentValue variable(QString variableName);
    static ArgumentValue integer(qint64 value);
    static ArgumentValue text(QString value);
    static ArgumentValue object(Arguments fields);

    Kind kind() const { return m_kind; }
    // The variable's name (without "$") or the text.
    const QString& name() const { return m_text; }
    const QString& textValue() const { return m_text; }
    qint64 integerValue() const { return m_integer; }
    const Arguments& fields() const;

    friend bool operator==(const ArgumentValue& a, const ArgumentValue& b);

private:
    ArgumentValue(Kind kind, QString text, qint64 integer, std::shared_ptr<const Arguments> fields);

    Kind m_kind;
    QString m_text;
    qint64 m_integer = 0;
    std::shared_ptr<const Arguments> m_fields;
};

} // namespace tarnvik::api
