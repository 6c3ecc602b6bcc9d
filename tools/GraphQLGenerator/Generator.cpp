/*
 * Drives one generator run. runGenerator reads the schema and every document from disk. generate
 * parses the schema, analyzes the documents against it into a Model, and collects the emitted
 * files. runGenerator then hands each file to writeFileIfChanged below the output directory. A
 * problem in any input throws a GeneratorError out of generate, before the write loop starts, so
 * such a run writes nothing.
 */
#include "tools/GraphQLGenerator/Generator.h"

#include "tools/GraphQLGenerator/CodeWriter.h"
#include "tools/GraphQLGenerator/SchemaParser.h"
#include "tools/GraphQLGenerator/SchemaTypesEmitter.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tarnvik::codegen {

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw GeneratorError({path, 0, 0}, "cannot read the file");
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

} // namespace

std::vector<EmittedFile> generate(const std::string& schemaText, const std::string& schemaPath,
    const std::vector<SourceDocument>& documents, const EmitOptions& options)
{
    const Schema schema = parseSchema(schemaText, schemaPath);
    const Model model = analyze(schema, documents);
    std::vector<EmittedFile> files;
    // The schema's header and source come first, then one header and source pair per document in
    // model order.
    auto [schemaHeader, schemaSource] = emitSchemaTypes(model, options);
    files.push_back(std::move(schemaHeader));
    files.push_back(std::move(schemaSource));
    for (const DocumentModel& document : model.documents) {
        auto [header, source] = emitDocument(document, model, options);
        files.push_back(std::move(header));
        files.push_back(std::move(source));
    }
    return files;
}

void runGenerator(const GeneratorRun& run)
{
    std::vector<SourceDocument> documents;
    for (const std::string& path : run.documentPaths) {
        const std::filesystem::path file(path);
        // Besides the path and contents, each document gets its enclosing folder's name and the
        // file stem: "ops/Blobs/CreateBlob.graphql" gives "Blobs" and "CreateBlob".
        documents.push_back(
            {path, file.parent_path().filename().string(), file.stem().string(), readFile(path)});
    }
    const std::vector<EmittedFile> files =
        generate(readFile(run.schemaPath), run.schemaPath, documents, run.options);
    for (const EmittedFile& file : files)
        writeFileIfChanged(
            (std::filesystem::path(run.outputDirectory) / file.relativePath).string(), file.text);
}

} // namespace tarnvik::codegen
