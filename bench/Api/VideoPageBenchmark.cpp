// Converts a large page of the viewer's uploads (the canned Uploads answer with its videos repeated to
// about a thousand) as the API client does, next to QJsonDocument parsing the same bytes. The check and
// conversion together should cost no more than the parse.
//
//   build/dev/bench/Api/VideoPageBenchmark
//
// On a loaded machine instruction counts say more than times. One iteration of a step under callgrind
// (its set-up, the parse and for convertOnly the check, counted in as well, shows apart in the profile),
// one command:
//
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*convertOnly*'
//       build/dev/bench/Api/VideoPageBenchmark --benchmark_filter='^convertOnly$'
//       --benchmark_min_time=0.000001
#include "Api/GraphQL/Queries/UploadsQuery.h"
#include "Api/GraphQL/ResponseChecker.h"
#include "Api/Models/VideoPage.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <benchmark/benchmark.h>
#include <cstdio>

using namespace tarnvik::api;
using namespace tarnvik::api::graphql;

namespace {

constexpr int videoCount = 1000;

// The fixture's answer with its page's videos repeated, each with an id of its own.
const QByteArray& responseBytes()
{
    static const QByteArray bytes = [] {
        QFile file(QStringLiteral(TARNVIK_API_TEST_DATA_DIR "/Uploads.json"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read the Uploads fixture");
        QJsonObject answer = QJsonDocument::fromJson(file.readAll()).object();
        QJsonObject data = answer.value(u"data").toObject();
        QJsonObject viewer = data.value(u"viewer").toObject();
        QJsonObject page = viewer.value(u"uploadedVideos").toObject();
        QJsonArray fixtureVideos;
        for (const QJsonValue& video : page.value(u"videos").toArray()) {
            if (video.isObject())
                fixtureVideos.append(video);
        }
        QJsonArray videos;
        for (int i = 0; i < videoCount; ++i) {
            QJsonObject video = fixtureVideos.at(i % fixtureVideos.size()).toObject();
            video.insert(QStringLiteral("id"), QStringLiteral("V%1").arg(i));
            videos.append(video);
        }
        page.insert(QStringLiteral("videos"), videos);
        page.insert(QStringLiteral("totalCount"), videoCount);
        viewer.insert(QStringLiteral("uploadedVideos"), page);
        data.insert(QStringLiteral("viewer"), viewer);
        answer.insert(QStringLiteral("data"), data);
        return QJsonDocument(answer).toJson(QJsonDocument::Compact);
    }();
    return bytes;
}

QJsonValue parsedData()
{
    return QJsonDocument::fromJson(responseBytes()).object().value(u"data");
}

PaginatedCollection<Video> convertedPage(const UploadsQuery::Data& data)
{
    return pageFromFragment(data.viewer().uploadedVideos()->fragments().videoPageFragment());
}

void parseJson(benchmark::State& state)
{
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(responseBytes());
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(state.iterations() * responseBytes().size());
}

// What the client does with the parsed answer: the check against the query's selections, then the page.
void checkAndConvert(benchmark::State& state)
{
    const QJsonValue data = parsedData();
    const UploadsQuery query;
    for (auto _ : state) {
        PaginatedCollection<Video> page = convertedPage(checkedData(query, data));
        benchmark::DoNotOptimize(page);
    }
    state.SetBytesProcessed(state.iterations() * responseBytes().size());
}

// The conversion alone, from checked data.
void convertOnly(benchmark::State& state)
{
    const UploadsQuery query;
    const UploadsQuery::Data data = checkedData(query, parsedData());
    for (auto _ : state) {
        PaginatedCollection<Video> page = convertedPage(data);
        benchmark::DoNotOptimize(page);
    }
    state.SetBytesProcessed(state.iterations() * responseBytes().size());
}

} // namespace

BENCHMARK(parseJson)->Unit(benchmark::kMillisecond);
BENCHMARK(checkAndConvert)->Unit(benchmark::kMillisecond);
BENCHMARK(convertOnly)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const PaginatedCollection<Video> page = convertedPage(checkedData(UploadsQuery(), parsedData()));
    std::fprintf(stderr, "response: %lld videos converted, %lld bytes\n",
        static_cast<long long>(page.count()), static_cast<long long>(responseBytes().size()));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
