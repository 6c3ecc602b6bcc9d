#pragma once

#include "tools/GraphQLGenerator/Analyzer.h"
#include "tools/GraphQLGenerator/DocumentEmitter.h"

#include <string>
#include <vector>

namespace tarnvik::codegen {

// Everything the generator writes for a schema and a set of documents: per document a header and a
// source, and the schema types. Throws GeneratorError for a problem in the inputs.
std::vector<EmittedFile> generate(const std::string& schemaText, const std::string& schemaPath,
    const std::vector<SourceDocument>& documents, const EmitOptions& options);

struct GeneratorRun {
    std::string schemaPath;
    std::vector<std::string> documentPaths;
    std::string outputDirectory;
    EmitOptions options;
};

// Reads the files, generates, and writes what changed below the output folder.
void runGenerator(const GeneratorRun& run);

} // namespace tarnvik::codegen
