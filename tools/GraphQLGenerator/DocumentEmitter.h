#pragma once

#include "tools/GraphQLGenerator/Model.h"

#include <string>

namespace tarnvik::codegen {

struct EmittedFile {
    std::string relativePath; // below the output folder: "Queries/AllSeriesQuery.h"
    std::string text;
};

struct EmitOptions {
    // How the program includes the generated files ("Api/GraphQL/Queries/...") and the runtime
    // ("Api/GraphQL/SelectionSet.h").
    std::string includePrefix;
    std::string runtimePrefix;
};

// The header and source of one operation class or fragment structure, with every selection set below it.
std::pair<EmittedFile, EmittedFile> emitDocument(
    const DocumentModel& document, const Model& model, const EmitOptions& options);

} // namespace tarnvik::codegen
