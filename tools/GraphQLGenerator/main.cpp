#include "tools/GraphQLGenerator/Generator.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>

// tarnvik-graphql-generator --schema <schema.graphqls> --output <folder> --include-prefix <prefix>
//                           [--runtime-prefix <prefix>] <documents...>
//
// Writes the typed C++ of the documents below <folder>, each beside the name of the folder its document
// lies in ("Queries/AllSeriesQuery.h"), and the schema's enumerations and input objects in
// "Schema/SchemaTypes.h". Generated files include each other as "<include prefix>/..." and the runtime
// as "<runtime prefix>/..." (by default the include prefix).
int main(int argc, char** argv)
{
    using namespace tarnvik::codegen;
    GeneratorRun run;
    for (int i = 1; i < argc; ++i) {
        const auto takeValue = [&](std::string& target) {
            if (i + 1 >= argc) {
                std::cerr << "tarnvik-graphql-generator: " << argv[i] << " needs a value\n";
                std::exit(2);
            }
            target = argv[++i];
        };
        if (std::strcmp(argv[i], "--schema") == 0)
            takeValue(run.schemaPath);
        else if (std::strcmp(argv[i], "--output") == 0)
            takeValue(run.outputDirectory);
        else if (std::strcmp(argv[i], "--include-prefix") == 0)
            takeValue(run.options.includePrefix);
        else if (std::strcmp(argv[i], "--runtime-prefix") == 0)
            takeValue(run.options.runtimePrefix);
        else
            run.documentPaths.emplace_back(argv[i]);
    }
    if (run.schemaPath.empty() || run.outputDirectory.empty() || run.options.includePrefix.empty()) {
        std::cerr
            << "usage: tarnvik-graphql-generator --schema <file> --output <folder> --include-prefix <prefix> "
               "[--runtime-prefix <prefix>] <documents...>\n";
        return 2;
    }
    if (run.options.runtimePrefix.empty())
        run.options.runtimePrefix = run.options.includePrefix;
    try {
        runGenerator(run);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
