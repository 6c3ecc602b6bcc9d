/*
 * Turns schema-definition text into a Schema in one forward pass over tokens, with one
 * SchemaParser that owns both the TokenReader and the Schema being built. run dispatches on each
 * definition's leading keyword. Each parse routine consumes that keyword through startType, builds
 * a TypeDefinition and hands it back for run to add; the schema block only renames root types.
 * Descriptions and directives are read and discarded. Because validate runs only after the whole
 * text is read, a type may refer to one defined later in the file.
 */
#include "tools/GraphQLGenerator/SchemaParser.h"

#include "tools/GraphQLGenerator/TokenReader.h"

namespace tarnvik::codegen {

namespace {

class SchemaParser {
public:
    // The whole source is tokenized up front, before any parsing starts.
    SchemaParser(std::string_view source, const std::string& file) : m_reader(tokenize(source, file)) { }

    // m_schema is moved out at the end, so run is meant to be called once per parser. A definition
    // keyword with no branch here, such as "extend" or "directive", ends in the unsupported
    // message.
    Schema run()
    {
        while (!m_reader.atEnd()) {
            skipDescription();
            const Token& keyword = m_reader.peek();
            if (keyword.kind != TokenKind::name)
                m_reader.failExpected("a type definition");
            if (keyword.text == "schema")
                parseSchemaBlock();
            else if (keyword.text == "scalar")
                m_schema.add(parseScalar());
            else if (keyword.text == "type")
                m_schema.add(parseFieldsType(TypeKind::object));
            else if (keyword.text == "interface")
                m_schema.add(parseFieldsType(TypeKind::interface));
            else if (keyword.text == "union")
                m_schema.add(parseUnion());
            else if (keyword.text == "enum")
                m_schema.add(parseEnum());
            else if (keyword.text == "input")
                m_schema.add(parseInput());
            else
                m_reader.fail(keyword, "\"" + keyword.text + "\" definitions are not supported");
        }
        m_schema.validate();
        return std::move(m_schema);
    }

private:
    // At most one string token counts as a description. It is skipped before definitions, fields,
    // enum values and input values alike.
    void skipDescription()
    {
        if (m_reader.peek().kind == TokenKind::stringValue)
            m_reader.next();
    }

    // Consumes the definition keyword and requires a name. The type's location is the name token's
    // location, which later errors point at.
    TypeDefinition startType(TypeKind kind)
    {
        m_reader.next();
        const Token& name = m_reader.expectName();
        TypeDefinition type;
        type.name = name.text;
        type.kind = kind;
        type.location = name.location;
        return type;
    }

    // Each entry reads as "operation: TypeName". A later entry for the same operation replaces the
    // earlier one, and a subscription entry is accepted but not recorded.
    void parseSchemaBlock()
    {
        m_reader.next();
        m_reader.parseDirectives(true);
        m_reader.expectPunctuator("{");
        while (!m_reader.skipPunctuator("}")) {
            const Token& operation = m_reader.expectName();
            m_reader.expectPunctuator(":");
            std::string typeName = m_reader.expectName().text;
            if (operation.text == "query")
                m_schema.setRootType(ast::Definition::Kind::query, std::move(typeName));
            else if (operation.text == "mutation")
                m_schema.setRootType(ast::Definition::Kind::mutation, std::move(typeName));
            else if (operation.text != "subscription")
                m_reader.fail(operation, "unknown root operation \"" + operation.text + "\"");
        }
    }

    TypeDefinition parseScalar()
    {
        TypeDefinition type = startType(TypeKind::scalar);
        m_reader.parseDirectives(true);
        return type;
    }

    TypeDefinition parseFieldsType(TypeKind kind)
    {
        TypeDefinition type = startType(kind);
        // The leading "&" is optional. For example, "type A implements & B & C" records the
        // interfaces B and C in that order.
        if (m_reader.peekName("implements")) {
            m_reader.next();
            m_reader.skipPunctuator("&");
            do {
                type.interfaces.push_back(m_reader.expectName().text);
            } while (m_reader.skipPunctuator("&"));
        }
        m_reader.parseDirectives(true);
        m_reader.expectPunctuator("{");
        while (!m_reader.skipPunctuator("}")) {
            skipDescription();
            const Token& name = m_reader.expectName();
            // The repeat check runs before the field is stored, so the error points at the second
            // occurrence of the name.
            if (type.field(name.text))
                m_reader.fail(name, "the field " + type.name + "." + name.text + " is defined twice");
            FieldDefinition field;
            field.name = name.text;
            field.location = name.location;
            // An empty pair "()" is accepted and yields no arguments.
            if (m_reader.skipPunctuator("(")) {
                while (!m_reader.skipPunctuator(")"))
                    field.arguments.push_back(parseInputValue());
            }
            m_reader.expectPunctuator(":");
            field.type = m_reader.parseTypeRef();
            m_reader.parseDirectives(true);
            type.fields.push_back(std::move(field));
        }
        return type;
    }

    TypeDefinition parseUnion()
    {
        TypeDefinition type = startType(TypeKind::unionType);
        m_reader.parseDirectives(true);
        // Members follow "=" with no braces and an optional leading "|". The do-while requires at
        // least one member, and repeated members are kept here.
        m_reader.expectPunctuator("=");
        m_reader.skipPunctuator("|");
        do {
            type.members.push_back(m_reader.expectName().text);
        } while (m_reader.skipPunctuator("|"));
        return type;
    }

    TypeDefinition parseEnum()
    {
        TypeDefinition type = startType(TypeKind::enumeration);
        m_reader.parseDirectives(true);
        m_reader.expectPunctuator("{");
        while (!m_reader.skipPunctuator("}")) {
            skipDescription();
            const Token& value = m_reader.expectName();
            // These three names are refused because they would read as the literals true, false
            // and null. Repeats are found by scanning the values read so far.
            if (value.text == "true" || value.text == "false" || value.text == "null")
                m_reader.fail(value, "an enum value cannot be named " + value.text);
            for (const std::string& existing : type.enumValues) {
                if (existing == value.text)
                    m_reader.fail(
                        value, "the enum value " + type.name + "." + value.text + " is defined twice");
            }
            type.enumValues.push_back(value.text);
            m_reader.parseDirectives(true);
        }
        return type;
    }

    TypeDefinition parseInput()
    {
        TypeDefinition type = startType(TypeKind::inputObject);
        m_reader.parseDirectives(true);
        m_reader.expectPunctuator("{");
        while (!m_reader.skipPunctuator("}")) {
            InputValueDefinition field = parseInputValue();
            // The error is thrown at the field's own location, because parseInputValue has already
            // consumed the name token.
            if (type.inputField(field.name))
                throw GeneratorError(
                    field.location, "the input field " + type.name + "." + field.name + " is defined twice");
            type.inputFields.push_back(std::move(field));
        }
        return type;
    }

    // Shared by field arguments and input-object fields: an optional description, then "name:
    // Type", an optional "= default", then directives.
    InputValueDefinition parseInputValue()
    {
        skipDescription();
        const Token& name = m_reader.expectName();
        InputValueDefinition value;
        value.name = name.text;
        value.location = name.location;
        m_reader.expectPunctuator(":");
        value.type = m_reader.parseTypeRef();
        if (m_reader.skipPunctuator("="))
            value.defaultValue = m_reader.parseValue(true);
        m_reader.parseDirectives(true);
        return value;
    }

    TokenReader m_reader;
    Schema m_schema;
};

} // namespace

// The parser is a temporary, used for exactly one run.
Schema parseSchema(std::string_view source, const std::string& file)
{
    return SchemaParser(source, file).run();
}

} // namespace tarnvik::codegen
