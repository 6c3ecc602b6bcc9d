# The typed GraphQL layer: the hand-written runtime here, and the operations, fragments and schema types
# that tools/GraphQLGenerator writes from the documents below (Fragments/, Mutations/, Queries/) and
# schema.graphqls into the build tree. A change to a document or the schema regenerates; the generated
# code is never committed.

set(graphql_source_dir ${CMAKE_CURRENT_SOURCE_DIR}/GraphQL)
set(graphql_generated_dir ${CMAKE_CURRENT_BINARY_DIR}/GraphQL)
set(graphql_schema ${graphql_source_dir}/schema.graphqls)
file(GLOB graphql_documents CONFIGURE_DEPENDS
    ${graphql_source_dir}/Fragments/*.graphql
    ${graphql_source_dir}/Mutations/*.graphql
    ${graphql_source_dir}/Queries/*.graphql)

# One header and one source per document, named after its class and placed in its document's folder.
set(graphql_generated_headers ${graphql_generated_dir}/Schema/SchemaTypes.h)
set(graphql_generated_sources ${graphql_generated_dir}/Schema/SchemaTypes.cpp)
foreach(document IN LISTS graphql_documents)
    cmake_path(GET document STEM class_name)
    cmake_path(GET document PARENT_PATH folder)
    cmake_path(GET folder FILENAME category)
    list(APPEND graphql_generated_headers ${graphql_generated_dir}/${category}/${class_name}.h)
    list(APPEND graphql_generated_sources ${graphql_generated_dir}/${category}/${class_name}.cpp)
endforeach()

add_custom_command(
    OUTPUT ${graphql_generated_headers} ${graphql_generated_sources}
    COMMAND tarnvik-graphql-generator
        --schema ${graphql_schema}
        --output ${graphql_generated_dir}
        --include-prefix Api/GraphQL
        --runtime-prefix Api/GraphQL
        ${graphql_documents}
    DEPENDS tarnvik-graphql-generator ${graphql_schema} ${graphql_documents}
    COMMENT "Generating the GraphQL types"
    VERBATIM)

# The generated types compile apart: batched into a few translation units (each parses the Qt headers
# once), without moc (they declare no QObject), and with line tables only as debug information, which
# saves a third of their compile time; their accessors are one call each, so little is lost for debugging.
add_library(ApiGraphQLTypes OBJECT ${graphql_generated_sources})
target_link_libraries(ApiGraphQLTypes PUBLIC Tarnvik::Util Qt6::Core)
target_include_directories(ApiGraphQLTypes PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
set_target_properties(ApiGraphQLTypes PROPERTIES
    AUTOMOC OFF
    UNITY_BUILD ON
    UNITY_BUILD_BATCH_SIZE 16)
tarnvik_target_defaults(ApiGraphQLTypes)
target_compile_options(ApiGraphQLTypes PRIVATE -g1)

# The runtime compiles as two batches too: its small sources each spend most of their time in the Qt
# headers.
add_library(ApiGraphQLRuntime OBJECT
    GraphQL/ArgumentValue.cpp
    GraphQL/FieldCodec.cpp
    GraphQL/FragmentView.cpp
    GraphQL/GraphQLError.cpp
    GraphQL/OpenEnum.cpp
    GraphQL/Operation.cpp
    GraphQL/OutputType.cpp
    GraphQL/ResponseChecker.cpp
    GraphQL/ResponseKey.cpp
    GraphQL/ResponseMap.cpp
    GraphQL/ResponsePlan.cpp
    GraphQL/Selection.cpp
    GraphQL/SelectionSet.cpp)
target_link_libraries(ApiGraphQLRuntime PUBLIC Tarnvik::Util Qt6::Core)
target_include_directories(ApiGraphQLRuntime PUBLIC ${PROJECT_SOURCE_DIR})
set_target_properties(ApiGraphQLRuntime PROPERTIES
    AUTOMOC OFF
    UNITY_BUILD ON
    UNITY_BUILD_BATCH_SIZE 6)
tarnvik_target_defaults(ApiGraphQLRuntime)

list(APPEND api_sources
    GraphQL/ArgumentValue.h
    GraphQL/FieldCodec.h
    GraphQL/FragmentView.h
    GraphQL/GraphQLError.h
    GraphQL/InputObject.h
    GraphQL/OpenEnum.h
    GraphQL/Operation.h
    GraphQL/OutputType.h
    GraphQL/ResponseChecker.h
    GraphQL/ResponseKey.h
    GraphQL/ResponseMap.h
    GraphQL/ResponsePlan.h
    GraphQL/Selection.h
    GraphQL/SelectionSet.h
    # The generated headers make every source of the module wait until they are written.
    ${graphql_generated_headers}
    $<TARGET_OBJECTS:ApiGraphQLRuntime>
    $<TARGET_OBJECTS:ApiGraphQLTypes>)
