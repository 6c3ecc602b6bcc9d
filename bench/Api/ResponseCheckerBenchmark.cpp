// Checks and wraps a large AllSeries response (the upload window's series list) and times it next to
// QJsonDocument parsing the same bytes. The check should cost no more than the parse.
//
//   build/dev/bench/Api/ResponseCheckerBenchmark
#include "Api/GraphQL/Queries/AllSeriesQuery.h"
#include "Api/GraphQL/ResponseChecker.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <benchmark/benchmark.h>

using namespace tarnvik::api;
using namespace tarnvik::api::graphql;

namespace {

// 400 series with three videos each makes 1200 videos, each carrying an uploader and two tagged
// users, so the response holds thousands of objects.
constexpr int seriesCount = 400;

// The response is built entry by entry: GCC 12 warns about brace-initialised Qt JSON containers.
class Json {
public:
    // Inserting replaces any earlier value under the same key, and returning the object lets calls
    // chain.
    Json& set(const char* key, const QJsonValue& value)
    {
        m_object.insert(QLatin1StringView(key), value);
        return *this;
    }
    // The conversion lets a Json be passed wherever a QJsonValue is expected, as the nested
    // objects are.
    operator QJsonValue() const { return m_object; }
    const QJsonObject& object() const { return m_object; }

private:
    QJsonObject m_object;
};

// An unknown user has another type name and no email or mentionHtml, so the response mixes two
// shapes of user.
QJsonValue user(int id, bool known)
{
    Json user;
    user.set("__typename", known ? QStringLiteral("User") : QStringLiteral("UnknownUser"))
        .set("id", QStringLiteral("VXNlcjo%1").arg(id))
        .set("displayName", QStringLiteral("Person %1").arg(id))
        .set("avatarUrl", QStringLiteral("https://cdn.tarnvik.example/avatars/%1.png").arg(id));
    if (known)
        user.set("email", QStringLiteral("person%1@acme.example").arg(id))
            .set("mentionHtml", QJsonValue::Null);
    return user;
}

QJsonValue users(std::initializer_list<int> ids)
{
    QJsonArray nodes;
    for (int id : ids)
        nodes.append(user(id, true));
    return Json().set("__typename", QStringLiteral("UserConnection")).set("nodes", nodes);
}

QJsonValue pageInfo(bool hasNextPage)
{
    return Json()
        .set("__typename", QStringLiteral("PageInfo"))
        .set("hasNextPage", hasNextPage)
        .set("hasPreviousPage", false)
        .set("startCursor", QStringLiteral("MQ"))
        .set("endCursor", QStringLiteral("Mw"));
}

// Fields vary with the id: duration runs from 60 to 659, every second video is queued, every fifth
// has an unknown uploader, and the highlight count cycles from 0 to 3.
QJsonValue video(int id)
{
    return Json()
        .set("__typename", QStringLiteral("Video"))
        .set("id", QStringLiteral("VmlkZW86%1").arg(id))
        .set("createdAt", QStringLiteral("2024-03-01T09:30:00Z"))
        .set("updatedAt", QStringLiteral("2024-03-02T10:00:00Z"))
        .set("duration", 60 + id % 600)
        .set("title", QStringLiteral("Weekly demo %1").arg(id))
        .set("url", QStringLiteral("https://acme.tarnvik.example/videos/%1").arg(id))
        .set("thumbnailUrl", QStringLiteral("https://cdn.tarnvik.example/thumbs/%1.jpg").arg(id))
        .set("playlistUrl", QJsonValue::Null)
        .set("presentedAt", QStringLiteral("2024-03-01T09:30:00Z"))
        .set("isEncoded", true)
        .set("visibility", QStringLiteral("LINK_ONLY"))
        .set("isLiked", false)
        .set("isQueued", id % 2 == 0)
        .set("lastPlayTime", QJsonValue::Null)
        .set("width", 1920)
        .set("height", 1080)
        .set("uploader", user(id, id % 5 != 0))
        .set("taggedUsers", users({id + 1, id + 2}))
        .set("highlights",
            Json().set("__typename", QStringLiteral("HighlightConnection")).set("totalCount", id % 4));
}

QJsonValue series(int id)
{
    QJsonArray videos;
    // Video ids are id * 3 + i, so series 2 holds videos 6, 7 and 8, and no id repeats across
    // series.
    for (int i = 0; i < 3; ++i)
        videos.append(video(id * 3 + i));
    return Json()
        .set("__typename", QStringLiteral("Series"))
        .set("id", QStringLiteral("U2VyaWVzOj%1").arg(id))
        .set("name", QStringLiteral("Series %1").arg(id))
        .set("createdAt", QStringLiteral("2023-11-05T08:00:00Z"))
        .set("updatedAt", QStringLiteral("2024-02-01T08:00:00Z"))
        .set("canContribute", true)
        .set("viewerIsSubscribed", id % 3 == 0)
        .set("hasWatchedLatestVideo", false)
        .set("watchableVideos",
            Json()
                .set("__typename", QStringLiteral("VideoConnection"))
                .set("totalCount", 12)
                .set("pageInfo", pageInfo(true))
                .set("videos", videos))
        .set("recentContributors", users({id + 7, id + 8, id + 9}));
}

// The bytes of a response with hundreds of series, each with its first three videos.
const QByteArray& responseBytes()
{
    // Built once on first use and shared by every benchmark. main calls this before running any
    // benchmark, so the building is never timed.
    static const QByteArray bytes = [] {
        QJsonArray nodes;
        for (int i = 0; i < seriesCount; ++i)
            nodes.append(series(i));
        const Json result = Json()
                                .set("__typename", QStringLiteral("SeriesConnection"))
                                .set("totalCount", seriesCount)
                                .set("pageInfo", pageInfo(false))
                                .set("nodes", nodes);
        const Json channel = Json().set("__typename", QStringLiteral("Channel")).set("result", result);
        const Json response = Json().set("data", Json().set("channel", channel));
        // Compact output has no space after colons, which the text replacement in
        // checkAndWrapRebuildingEveryMap depends on.
        return QJsonDocument(response.object()).toJson(QJsonDocument::Compact);
    }();
    return bytes;
}

// Returns only the data member, the part checkedData is given, and parses anew on each call.
QJsonValue parsedData()
{
    return QJsonDocument::fromJson(responseBytes()).object().value(u"data");
}

// The baseline: a full parse of the response bytes in each iteration.
void parseJson(benchmark::State& state)
{
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(responseBytes());
        benchmark::DoNotOptimize(document);
    }
    // Every benchmark reports the same byte count per iteration, so their throughputs compare
    // directly.
    state.SetBytesProcessed(state.iterations() * responseBytes().size());
}

void checkAndWrap(benchmark::State& state)
{
    // Parsed once outside the loop, so only the check and the wrapping are timed.
    const QJsonValue data = parsedData();
    const AllSeriesQuery query;
    for (auto _ : state) {
        AllSeriesQuery::Data result = checkedData(query, data);
        // DoNotOptimize keeps the result from being dropped as unused.
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(state.iterations() * responseBytes().size());
}

// Every object carries one entry that nothing selects, so the checker builds every map anew.
void checkAndWrapRebuildingEveryMap(benchmark::State& state)
{
    QByteArray bytes = responseBytes();
    // QJsonObject keeps its keys sorted, and "__typename" sorts before the lower-case keys, so it
    // opens every object that has one. The edit puts the extra entry in front of it in all of
    // them, leaving only the two outer objects without it.
    bytes.replace("{\"__typename\":", "{\"unselected\":1,\"__typename\":");
    const QJsonValue data = QJsonDocument::fromJson(bytes).object().value(u"data");
    const AllSeriesQuery query;
    for (auto _ : state) {
        AllSeriesQuery::Data result = checkedData(query, data);
        benchmark::DoNotOptimize(result);
    }
    // Counts the unedited response's size, as the others do, though the edited bytes are longer.
    state.SetBytesProcessed(state.iterations() * responseBytes().size());
}

// What the upload window does: parse, check, and read every series' name and first videos' titles.
void parseCheckAndRead(benchmark::State& state)
{
    const AllSeriesQuery query;
    for (auto _ : state) {
        const AllSeriesQuery::Data result =
            checkedData(query, QJsonDocument::fromJson(responseBytes()).object().value(u"data"));
        // Summing the lengths gives every read an effect that DoNotOptimize keeps.
        qsizetype characters = 0;
        const auto nodes = result.channel().result()->nodes();
        for (const auto& node : *nodes) {
            const SeriesFragment series = node->fragments().seriesFragment();
            characters += series.name().size();
            const auto videos = series.watchableVideos()->fragments().videoPageFragment().videos();
            for (const auto& video : *videos)
                characters += video->fragments().videoFragment().title().size();
        }
        benchmark::DoNotOptimize(characters);
    }
    state.SetBytesProcessed(state.iterations() * responseBytes().size());
}

} // namespace

// Results are shown in milliseconds, the scale of one pass over this response.
BENCHMARK(parseJson)->Unit(benchmark::kMillisecond);
BENCHMARK(checkAndWrap)->Unit(benchmark::kMillisecond);
BENCHMARK(checkAndWrapRebuildingEveryMap)->Unit(benchmark::kMillisecond);
BENCHMARK(parseCheckAndRead)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Arguments the library does not know end the run with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // This call also builds the response, before any benchmark starts.
    std::fprintf(stderr, "response: %d series, %lld bytes\n", seriesCount,
        static_cast<long long>(responseBytes().size()));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
