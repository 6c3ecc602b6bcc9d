#pragma once

#include "tools/GraphQLGenerator/Model.h"

#include <string>
#include <vector>

namespace tarnvik::codegen {

// One .graphql file as the generator reads it.
struct SourceDocument {
    std::string path;
    // The name of the folder it lies in ("Fragments", "Mutations", "Queries"); the generated files go to
    // a folder of the same name.
    std::string category;
    std::string stem; // the file name without ".graphql", which must be the generated class's name
    std::string text;
};

// Parses the documents, checks each against the schema and the rules the generated code relies on, and
// resolves them into the model the emitters write. The first problem found throws a GeneratorError.
Model analyze(const Schema& schema, const std::vector<SourceDocument>& documents);

} // namespace tarnvik::codegen
