// Looking a response key up at its expected position first finds what QJsonObject's own search finds, in
// maps of every shape around that position.
#include "Api/GraphQL/ResponseKey.h"

#include "tests/Api/TestData.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::api;

TEST(ResponseKeyTest, FindsTheEntryTheSearchFindsWhereverItStands)
{
    struct Row {
        const char* json;
        qsizetype expectedPosition;
    };
    // The key is "id" throughout.
    const Row rows[] = {
        {R"({"a": 1, "id": 2, "z": 3})", 1}, // where it is expected
        {R"({"a": 1, "b": 0, "id": 2})", 1}, // a key the set does not know before it
        {R"({"id": 2, "z": 3})", 1}, // a key the set expects before it is missing
        {R"({"a": 1, "idx": 2, "z": 3})", 1}, // a longer key at the position, no "id"
        {R"({"a": 1, "i": 2, "z": 3})", 1}, // a shorter one
        {R"({"a": 1, "ID": 2})", 0}, // the key in other letters
        {R"({"a": 1, "id": 2, "id": 3})", 1}, // twice in the text: the last one counts
        {R"({"id": 2, "\u00e9": 1})", 1}, // a key beyond ASCII at the position
        {R"({"\u00e9t\u00e9": 1})", 0}, // only a key beyond ASCII
        {R"({"a": 1, "id": null})", 1}, // present and null
        {R"({"a": 1})", 5}, // a position beyond the map
        {R"({})", 0},
        {R"({"z": 1, "y": 2, "id": 3, "a": 4})", 0}, // written in another order: the map sorts them
    };
    const ResponseKey key("id", 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        const QJsonObject map = apitest::jsonObject(row.json);
        const ResponseKey positioned(QByteArray("id"), row.expectedPosition);
        const auto searched = map.constFind(QLatin1StringView("id"));
        for (const ResponseKey* lookup : {&positioned, &key}) {
            for (const auto& entry : {lookup->find(map), lookup->find(map, QCborMap::fromJsonObject(map))}) {
                EXPECT_EQ(entry, searched);
                if (entry != map.constEnd() && searched != map.constEnd()) {
                    EXPECT_EQ(entry.key(), searched.key());
                    EXPECT_EQ(entry.value(), searched.value());
                }
            }
        }
    }
}
