/*
 * Turns one GraphQL document into a list of definitions by recursive descent over the tokens that
 * TokenReader yields. run parses definitions until the tokens end; each one reads its header,
 * directives and selection set. parseSelectionSet stores the end offset of every closing brace in
 * m_lastEnd, and parseDefinition uses it afterwards to slice the definition's exact source text.
 * Problems are reported through the reader's fail and failExpected methods at the token where they
 * arise.
 */
#include "tools/GraphQLGenerator/DocumentParser.h"

#include "tools/GraphQLGenerator/TokenReader.h"

namespace tarnvik::codegen {

namespace {

class DocumentParser {
public:
    // m_source is only a view, so the source text must outlive the parser; each definition's text
    // is sliced from it.
    DocumentParser(std::string_view source, const std::string& file)
        : m_source(source), m_reader(tokenize(source, file))
    {
    }

    std::vector<ast::Definition> run()
    {
        std::vector<ast::Definition> definitions;
        // A document with no tokens yields an empty list.
        while (!m_reader.atEnd())
            definitions.push_back(parseDefinition());
        return definitions;
    }

private:
    ast::Definition parseDefinition()
    {
        const Token& first = m_reader.peek();
        ast::Definition definition;
        definition.location = first.location;
        // A shorthand query that starts with a brace is rejected, because the class needs a name.
        if (m_reader.peekPunctuator("{"))
            m_reader.fail(first, "an operation needs a name: the generated class is named after it");
        if (first.kind != TokenKind::name)
            m_reader.failExpected("\"query\", \"mutation\" or \"fragment\"");
        if (first.text == "fragment") {
            m_reader.next();
            definition.kind = ast::Definition::Kind::fragment;
            const Token& name = m_reader.expectName();
            // The name is checked before "on" is required, so "fragment on X" gets this specific
            // message.
            if (name.text == "on")
                m_reader.fail(name, "a fragment cannot be named \"on\"");
            definition.name = name.text;
            m_reader.expectKeyword("on");
            definition.typeCondition = m_reader.expectName().text;
        } else {
            if (first.text == "query")
                definition.kind = ast::Definition::Kind::query;
            else if (first.text == "mutation")
                definition.kind = ast::Definition::Kind::mutation;
            else if (first.text == "subscription")
                definition.kind = ast::Definition::Kind::subscription;
            else
                m_reader.failExpected("\"query\", \"mutation\" or \"fragment\"");
            m_reader.next();
            // A missing name, as in "query {" or "query ($id: ID)", is reported at the token that
            // follows the keyword.
            if (m_reader.peek().kind != TokenKind::name)
                m_reader.fail(
                    m_reader.peek(), "an operation needs a name: the generated class is named after it");
            definition.name = m_reader.next().text;
            // Only operations take variable definitions; fragments go straight to their
            // directives.
            definition.variables = parseVariableDefinitions();
        }
        definition.directives = m_reader.parseDirectives(false);
        definition.selections = parseSelectionSet();
        // m_lastEnd is the end of the last closing brace consumed. Nested sets close earlier, so
        // here it is the definition's own closing brace. Example: for "query Q { a }" starting at
        // offset 0, the text runs from offset 0 to just past the final brace, including any
        // comments in between.
        definition.text = std::string(m_source.substr(first.begin, m_lastEnd - first.begin));
        return definition;
    }

    std::vector<ast::VariableDefinition> parseVariableDefinitions()
    {
        std::vector<ast::VariableDefinition> variables;
        // The parentheses are optional, and without them the list is empty. Once they are opened,
        // at least one variable must follow, because one is read before ")" is looked for.
        if (!m_reader.skipPunctuator("("))
            return variables;
        do {
            const SourceLocation location = m_reader.expectPunctuator("$").location;
            const Token& name = m_reader.expectName();
            // Compares against each variable declared so far, so a second $id is reported at its
            // own name.
            for (const auto& variable : variables) {
                if (variable.name == name.text)
                    m_reader.fail(name, "the variable $" + name.text + " is declared twice");
            }
            ast::VariableDefinition variable {name.text, {}, std::nullopt, location};
            m_reader.expectPunctuator(":");
            variable.type = m_reader.parseTypeRef();
            if (m_reader.skipPunctuator("="))
                variable.defaultValue = m_reader.parseValue(true);
            if (m_reader.peekPunctuator("@"))
                m_reader.fail(m_reader.peek(), "directives on variables are not supported");
            variables.push_back(std::move(variable));
        } while (!m_reader.skipPunctuator(")"));
        return variables;
    }

    ast::SelectionList parseSelectionSet()
    {
        m_reader.expectPunctuator("{");
        ast::SelectionList selections;
        // A selection is parsed before the closing brace is checked, so an empty "{ }" fails.
        do {
            selections.push_back(parseSelection());
        } while (!m_reader.peekPunctuator("}"));
        m_lastEnd = m_reader.next().end;
        return selections;
    }

    ast::Selection parseSelection()
    {
        ast::Selection selection;
        selection.location = m_reader.peek().location;
        if (m_reader.skipPunctuator("...")) {
            // After "...", a name other than "on" makes a named fragment spread. Otherwise it is
            // an inline fragment, whose type condition is optional.
            if (m_reader.peek().kind == TokenKind::name && m_reader.peek().text != "on") {
                selection.kind = ast::Selection::Kind::fragmentSpread;
                selection.name = m_reader.next().text;
                selection.directives = m_reader.parseDirectives(false);
                return selection;
            }
            selection.kind = ast::Selection::Kind::inlineFragment;
            if (m_reader.peekName("on")) {
                m_reader.next();
                selection.typeCondition = m_reader.expectName().text;
            }
            selection.directives = m_reader.parseDirectives(false);
            selection.selections = parseSelectionSet();
            return selection;
        }
        selection.kind = ast::Selection::Kind::field;
        selection.name = m_reader.expectName().text;
        if (m_reader.skipPunctuator(":")) {
            // For "title: name", the first name read becomes the alias and the second becomes the
            // field name.
            selection.alias = selection.name;
            selection.name = m_reader.expectName().text;
        }
        selection.arguments = m_reader.parseArguments(false);
        selection.directives = m_reader.parseDirectives(false);
        // Sub-selections are optional here; the parser does not check whether a field needs them.
        if (m_reader.peekPunctuator("{"))
            selection.selections = parseSelectionSet();
        return selection;
    }

    std::string_view m_source;
    TokenReader m_reader;
    std::size_t m_lastEnd = 0;
};

} // namespace

std::vector<ast::Definition> parseDocument(std::string_view source, const std::string& file)
{
    return DocumentParser(source, file).run();
}

} // namespace tarnvik::codegen
