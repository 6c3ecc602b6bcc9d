// The checksum of a recording before its upload, against md5sum reading the same 1 GiB file: the
// generator should reach at least 0.9 times md5sum's throughput. Both read the file warm from the page
// cache after a first pass; the file is made once in the temporary folder and removed at the end.
//
//   build/dev/bench/Checksum/ChecksumBenchmark [--benchmark_filter=...]
#include "Api/Digest/ChecksumGenerator.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using tarnvik::api::ChecksumGenerator;

namespace {

constexpr qint64 fileSize = qint64(1) << 30;

const QString& benchmarkFile()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("recording-1GiB.mp4"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            qFatal("cannot write the benchmark file");
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (qint64 written = 0; written < fileSize; written += block.size()) {
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            out.write(block);
        }
        return file;
    }();
    return path;
}

void checksumGenerator(benchmark::State& state)
{
    const QUrl url = QUrl::fromLocalFile(benchmarkFile());
    ChecksumGenerator::checksumOfFile(url);
    for (auto _ : state)
        benchmark::DoNotOptimize(ChecksumGenerator::checksumOfFile(url));
    state.SetBytesProcessed(state.iterations() * fileSize);
}

void md5sum(benchmark::State& state)
{
    const auto run = [] {
        QProcess process;
        process.start(QStringLiteral("md5sum"), {benchmarkFile()});
        if (!process.waitForFinished(120'000) || process.exitCode() != 0)
            qFatal("md5sum failed");
        return process.readAllStandardOutput();
    };
    run();
    for (auto _ : state)
        benchmark::DoNotOptimize(run());
    state.SetBytesProcessed(state.iterations() * fileSize);
}

} // namespace

BENCHMARK(checksumGenerator)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(md5sum)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
