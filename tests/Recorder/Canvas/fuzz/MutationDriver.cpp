// A small stand-in for libFuzzer's driver, which GCC does not ship: it mutates a seed corpus with a
// fixed random seed and feeds every input to LLVMFuzzerTestOneInput until a time or iteration bound.
//
//   RecorderCanvasFuzz [--seconds N] [--iterations N] [--seed N] [--max-length N] PATH...
//
// Directories give the seed corpus (their files, recursively). Given only files, each is run once, which
// reproduces a failure from the input the driver saved for it.

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <unistd.h>

// Defined by the decoder fuzz target; the driver only feeds it bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Declared weak, so it is null without a sanitizer runtime, which main checks before calling it.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

// Filled by parse from the command line; the defaults give a 10 s run from seed 1 with inputs cut
// to 64 KiB.
struct Options {
    double seconds = 10;
    quint64 iterations = 0; // 0: until the time is up
    quint64 seed = 1;
    qsizetype maxLength = 64 * 1024;
    QStringList directories;
    // Paths that are plain files; with no directory given, each is run once and nothing is
    // mutated.
    QStringList files;
};

// Pieces of the draft and clipboard forms, so that mutations reach past the JSON parser.
const char* const dictionary[] = {"{", "}", "[", "]", "\"", ":", ",", "null", "true", "false", "-0", "1e308",
    "1e999", "0.1", "[]", "{}", "\"_0\"", "\"id\"", "\"kind\"", "{\"text\":{}}", "{\"image\":{}}",
    "\"anchor\"", "{\"center\":{}}", "{\"topLeft\":{},\"center\":{}}", "\"translation\"", "[0,0]",
    "\"rotation\"", "{\"value\":1,\"unit\":{\"radians\":{}}}", "\"assetPath\"", "\"../x.png\"",
    "\"/etc/passwd\"", "\"a.png\"", "\"background\"",
    "{\"solid\":{\"_0\":{\"hexString\":\"000000\",\"red\":0,\"green\":0,\"blue\":0}}}", "\"gradient\"",
    "\"cameraPosition\"", "\"offset\"", "\"mode\"", "\"selectedObjectIds\"", "\"canvasObjects\"", "\\u0000",
    "\\ud800", "\xF0\x9F\x98\x80"};

// The input under test, saved when the process dies so that the failure can be run again.
QByteArray currentInput;

// Called from a signal handler or a sanitizer's death callback: plain system calls only.
void saveCurrentInput()
{
    // A fixed name in the working directory, truncated each time, so it holds only the last input
    // that failed.
    const int file = ::open("canvas-fuzz-crash.bin", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0)
        return;
    // Counts as saved only if one write takes the whole input; a short write leaves the note
    // unprinted.
    const bool saved =
        ::write(file, currentInput.constData(), size_t(currentInput.size())) == currentInput.size();
    ::close(file);
    static const char note[] = "canvas decoder fuzzing: the failing input is in canvas-fuzz-crash.bin\n";
    if (saved && ::write(STDERR_FILENO, note, sizeof note - 1) < 0)
        return;
}

// Saves the input, then restores the default action and raises the same signal again, so the
// process still ends as it would have without this handler.
void onAbort(int signal)
{
    saveCurrentInput();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

int run(const QByteArray& input)
{
    // Set before the call, so a crash inside the target saves exactly this input.
    currentInput = input;
    return LLVMFuzzerTestOneInput(
        reinterpret_cast<const std::uint8_t*>(input.constData()), std::size_t(input.size()));
}

// Draws inputs from the seeds or from a corpus that grows with inputs that parse as JSON; main
// calls next, runs the input, then passes it to consider.
class Mutator {
public:
    // Both lists start as the same corpus; main always adds an empty input, so neither is empty
    // and indexing with below(size) stays in range.
    Mutator(quint64 seed, const QList<QByteArray>& corpus) : m_random(seed), m_seeds(corpus), m_corpus(corpus)
    {
    }

    QByteArray next(qsizetype maxLength)
    {
        // Half the time from an original seed, so that most inputs stay close to real drafts.
        QByteArray input = below(2) == 0 ? m_seeds[below(int(m_seeds.size()))] : pick();
        // A third of the time the input is rewritten as JSON; if it does not parse,
        // mutateStructure leaves it alone and byte mutations follow instead.
        if (below(3) == 0 && mutateStructure(input))
            return input.left(maxLength);
        // One to three byte mutations in a row.
        const int count = 1 + below(3);
        for (int step = 0; step < count; ++step)
            mutate(input);
        input.truncate(maxLength);
        return input;
    }

    // Inputs that still parse as JSON take the decoders further; they join the corpus, which stays bounded.
    void consider(const QByteArray& input)
    {
        QJsonParseError error;
        QJsonDocument::fromJson(input, &error);
        if (error.error != QJsonParseError::NoError)
            return;
        // Grows to 2000 entries, then each new input overwrites a random one; the untouched
        // originals remain in m_seeds.
        if (m_corpus.size() < maxCorpusSize)
            m_corpus.append(input);
        else
            m_corpus[below(int(m_corpus.size()))] = input;
    }

    qsizetype corpusSize() const { return m_corpus.size(); }

private:
    static constexpr qsizetype maxCorpusSize = 2000;

    // Returns 0 to bound − 1, for example 0, 1 or 2 for below(3), and 0 for a bound of zero or
    // less.
    int below(int bound) { return bound <= 0 ? 0 : int(m_random() % quint64(bound)); }
    // The reference points into m_corpus and stays valid only until consider changes it; mutate
    // uses it right away.
    const QByteArray& pick() { return m_corpus[below(int(m_corpus.size()))]; }

    // Changes one value somewhere in a JSON document, which mostly keeps it readable by the decoders.
    bool mutateStructure(QByteArray& input)
    {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(input, &error);
        if (error.error != QJsonParseError::NoError)
            return false;
        const QJsonValue root =
            document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
        const QJsonValue mutated = mutateValue(root);
        // QJsonDocument holds only an object or an array, so a scalar produced for the root is
        // wrapped: an empty root {} replaced by 1 becomes [1].
        const QJsonDocument changed = mutated.isObject() ? QJsonDocument(mutated.toObject())
            : mutated.isArray()                          ? QJsonDocument(mutated.toArray())
                                                         : QJsonDocument(QJsonArray {mutated});
        input = changed.toJson(QJsonDocument::Compact);
        return true;
    }

    // Walks down one random path: a non-empty container is entered four times in five; otherwise
    // the value reached, and any scalar or empty container, is replaced by someValue.
    QJsonValue mutateValue(const QJsonValue& value)
    {
        if (value.isObject() && !value.toObject().isEmpty() && below(5) != 0) {
            QJsonObject object = value.toObject();
            const QStringList keys = object.keys();
            const QString key = keys[below(int(keys.size()))];
            // Of six choices, 0 drops the key, 1 copies its value under a dictionary word and 2 to
            // 5 descend into it.
            switch (below(6)) {
            case 0:
                object.remove(key);
                break;
            case 1:
                // Quotes are stripped, so the dictionary's quoted id gives the key id; a word
                // equal to an existing key overwrites that key's value.
                object.insert(QString::fromUtf8(dictionary[below(int(std::size(dictionary)))]).remove(u'"'),
                    object.value(key));
                break;
            default:
                object.insert(key, mutateValue(object.value(key)));
                break;
            }
            return object;
        }
        if (value.isArray() && !value.toArray().isEmpty() && below(5) != 0) {
            QJsonArray array = value.toArray();
            const int index = below(int(array.size()));
            switch (below(6)) {
            case 0:
                array.removeAt(index);
                break;
            case 1:
                // Inserts a copy at the same index, so the element appears twice in a row.
                array.insert(index, array.at(index));
                break;
            default:
                array.replace(index, mutateValue(array.at(index)));
                break;
            }
            return array;
        }
        return someValue();
    }

    QJsonValue someValue()
    {
        static const QJsonValue values[] = {QJsonValue::Null, true, false, 0, -0.0, 1, -1, 0.5, 1e308, -1e308,
            4.9e-324, 9007199254740993.0, 1e18, QStringLiteral(""), QStringLiteral(".."),
            QStringLiteral("../a.png"), QStringLiteral("/tmp/a.png"), QStringLiteral("a/./b.png"),
            QString(QChar(0xD800)) + QStringLiteral("\u00e9"), QJsonArray(), QJsonArray {1},
            QJsonArray {1, 2, 3}, QJsonObject(), QJsonObject {{QStringLiteral("center"), QJsonObject()}},
            QJsonObject {{QStringLiteral("_0"), QJsonArray()}}};
        // Picks uniformly by index from the fixed table above.
        return values[below(int(std::size(values)))];
    }

    void mutate(QByteArray& input)
    {
        // Ranges over 0 to size so that inserts can append; cases that overwrite a byte wrap it
        // with % size, so position 10 in a 10-byte input hits byte 0.
        const int position = below(int(input.size()) + 1);
        switch (below(9)) {
        case 0: // flip one bit
            if (!input.isEmpty())
                input[position % input.size()] ^= char(1 << below(8));
            break;
        case 1: // any byte
            if (!input.isEmpty())
                input[position % input.size()] = char(below(256));
            break;
        case 2: // a byte of JSON's syntax
            if (!input.isEmpty())
                input[position % input.size()] = "{}[]\":,0123456789-.e tfnul\\"[below(27)];
            break;
        case 3: // insert a few bytes
            // Each byte goes in at the same position and pushes the earlier ones right, so they
            // end up in reverse order of drawing.
            for (int count = 1 + below(4); count > 0; --count)
                input.insert(position, char(below(256)));
            break;
        case 4: // delete a range
            // Removes 1 to 16 bytes, fewer near the end, and none when position equals the size.
            input.remove(position, 1 + below(16));
            break;
        case 5: // repeat a range elsewhere
            if (!input.isEmpty()) {
                const int start = below(int(input.size()));
                // Copies up to 32 bytes from start, a range that may overlap the insertion point.
                input.insert(position, input.mid(start, 1 + below(32)));
            }
            break;
        case 6: // a dictionary word
            input.insert(position, dictionary[below(int(std::size(dictionary)))]);
            break;
        case 7: // this input's head, another's tail
        {
            const QByteArray& other = pick();
            // A splice: this input's first position bytes followed by the other's bytes from a
            // random offset, which may be its end.
            input = input.left(position) + other.mid(below(int(other.size()) + 1));
            break;
        }
        default: // a range of another input in place of one of this
        {
            const QByteArray& other = pick();
            // Replaces 0 to 31 bytes with 1 to 64 bytes of another input; replacing zero bytes is
            // a pure insertion.
            input.replace(position, below(32), other.mid(below(int(other.size()) + 1), 1 + below(64)));
            break;
        }
        }
    }

    // One generator seeded from --seed, so equal seed, corpus and options give the same inputs in
    // the same order; the time bound only decides how many are drawn.
    std::mt19937_64 m_random;
    const QList<QByteArray> m_seeds;
    QList<QByteArray> m_corpus;
};

// A flag without a following value falls through to the path checks, so it fails unless a file or
// folder has that name. Numbers that do not parse read as 0, which makes parse fail for --seconds
// and --max-length and means no limit for --iterations.
bool parse(int argc, char** argv, Options& options)
{
    for (int index = 1; index < argc; ++index) {
        const QString argument = QString::fromLocal8Bit(argv[index]);
        const bool hasValue = index + 1 < argc;
        if (argument == QLatin1StringView("--seconds") && hasValue)
            options.seconds = QString::fromLocal8Bit(argv[++index]).toDouble();
        else if (argument == QLatin1StringView("--iterations") && hasValue)
            options.iterations = QString::fromLocal8Bit(argv[++index]).toULongLong();
        else if (argument == QLatin1StringView("--seed") && hasValue)
            options.seed = QString::fromLocal8Bit(argv[++index]).toULongLong();
        else if (argument == QLatin1StringView("--max-length") && hasValue)
            options.maxLength = QString::fromLocal8Bit(argv[++index]).toLongLong();
        else if (QFileInfo(argument).isDir())
            options.directories.append(argument);
        else if (QFileInfo(argument).isFile())
            options.files.append(argument);
        else
            return false;
    }
    return options.seconds > 0 && options.maxLength > 0
        && !(options.directories.isEmpty() && options.files.isEmpty());
}

// An unreadable file gives an empty input, which runs like any other.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
            "usage: %s [--seconds N] [--iterations N] [--seed N] [--max-length N] CORPUS-FOLDER|INPUT...\n",
            argv[0]);
        return 2;
    }
    // Installed before any input runs, so the abort from a failed round-trip check saves that
    // input.
    std::signal(SIGABRT, onAbort);
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(saveCurrentInput);

    QList<QByteArray> corpus;
    // Files are read first; when folders are given too, they join the seed corpus.
    for (const QString& file : std::as_const(options.files))
        corpus.append(contents(file));
    if (options.directories.isEmpty()) {
        for (const QByteArray& input : std::as_const(corpus))
            run(input);
        std::printf("canvas decoder fuzzing: ran %lld inputs\n", static_cast<long long>(corpus.size()));
        return 0;
    }
    for (const QString& directory : std::as_const(options.directories)) {
        QDirIterator files(directory, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext())
            corpus.append(contents(files.next()));
    }
    // The empty input is always a seed, which keeps the Mutator's lists from being empty.
    corpus.append(QByteArray());
    // Every seed runs once unmutated before the timed loop starts.
    for (const QByteArray& input : std::as_const(corpus))
        run(input);

    Mutator mutator(options.seed, corpus);
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::duration<double>(options.seconds);
    quint64 runs = 0;
    // Stops at whichever bound comes first; with --iterations 0 only the deadline counts.
    while ((options.iterations == 0 || runs < options.iterations)
        && std::chrono::steady_clock::now() < deadline) {
        const QByteArray input = mutator.next(options.maxLength);
        run(input);
        // Offered to the corpus only after it ran; an input that kills the process never gets
        // here.
        mutator.consider(input);
        ++runs;
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The seed count includes the empty input added above.
    std::printf("canvas decoder fuzzing: %llu mutated inputs in %.1f s from %lld seeds (random seed %llu), "
                "corpus %lld\n",
        static_cast<unsigned long long>(runs), elapsed, static_cast<long long>(corpus.size()),
        static_cast<unsigned long long>(options.seed), static_cast<long long>(mutator.corpusSize()));
    return 0;
}
