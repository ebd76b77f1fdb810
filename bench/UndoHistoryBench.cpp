// What the undo history holds and costs for 100 edits of one item's content each, on TeXShop's LaTeX
// macro file (or a generated file of its size) and on a generated 10 MB file.
#include "editing/FileChange.h"
#include "editing/UndoHistory.h"
#include "platform/AtomicFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

namespace
{

constexpr int steps = 100;

QByteArray latexBytes()
{
    QFile fixture(QStringLiteral(BRANWICK_FIXTURES_DIR "/Macros_Latex.plist"));
    if (fixture.open(QIODevice::ReadOnly))
        return fixture.readAll();
    return {};
}

// A macro file of items whose contents are about the size of TeXShop's, up to size bytes.
QByteArray generatedBytes(qsizetype size)
{
    QByteArray text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n\t<key>name</key>\n"
        "\t<string>ROOT</string>\n\t<key>submenu</key>\n\t<array>\n";
    for (int i = 0; text.size() < size; ++i)
        text += "\t\t<dict>\n\t\t\t<key>content</key>\n\t\t\t<string>\\begin{equation}\n#INS#\n\\label{eq:" +
                QByteArray::number(i) +
                "}\n\\end{equation}\n% a comment of the length of a usual macro's explanation</string>\n"
                "\t\t\t<key>name</key>\n\t\t\t<string>Equation " +
                QByteArray::number(i) + "</string>\n\t\t</dict>\n";
    text += "\t</array>\n</dict>\n</plist>\n";
    return text;
}

// Where each item's content text starts and ends.
std::vector<std::pair<qsizetype, qsizetype>> contentRanges(const QByteArray& bytes)
{
    static const QByteArray key = "<key>content</key>";
    static const QByteArray open = "<string>";
    std::vector<std::pair<qsizetype, qsizetype>> ranges;
    for (qsizetype at = bytes.indexOf(key); at >= 0; at = bytes.indexOf(key, at + 1)) {
        qsizetype start = at + key.size();
        while (start < bytes.size() && QChar::isSpace(uchar(bytes[start])))
            ++start;
        if (!bytes.mid(start, open.size()).startsWith(open))
            continue;
        start += open.size();
        ranges.emplace_back(start, bytes.indexOf("</string>", start));
    }
    return ranges;
}

// A macro file in a temporary folder, changed on disk one item's content at a time.
class Edits
{
public:
    explicit Edits(const QByteArray& start) : m_start(start) { reset(); }

    qsizetype fileSize() const { return m_start.size(); }

    // Puts the file back as it started.
    void reset()
    {
        m_bytes = m_start;
        m_step = 0;
        AtomicFile::write(native(), m_bytes.toStdString());
    }

    // Gives one more item a new content on disk and returns that change.
    FileChange next()
    {
        const auto ranges = contentRanges(m_bytes);
        const auto [from, to] = ranges[(m_step * 37) % ranges.size()];
        m_bytes.replace(from, to - from, "\\section{Edited " + QByteArray::number(m_step++) + "}\n#INS#");
        FileChange change;
        change.begin(m_path);
        AtomicFile::write(native(), m_bytes.toStdString());
        change.finish();
        return change;
    }

private:
    std::string native() const { return QFile::encodeName(m_path).toStdString(); }

    QTemporaryDir m_dir;
    QString m_path = m_dir.path() + QStringLiteral("/Macros_Latex.plist");
    QByteArray m_start;
    QByteArray m_bytes;
    int m_step = 0;
};

Edits& latexEdits()
{
    static const QByteArray fixture = latexBytes();
    static Edits edits(fixture.isEmpty() ? generatedBytes(140 * 1024) : fixture);
    return edits;
}

Edits& largeEdits()
{
    static Edits edits(generatedBytes(10 * 1024 * 1024));
    return edits;
}

// Records 100 changes into a fresh history, timing the recording alone; reports the file bytes held.
void record(benchmark::State& state, Edits& edits)
{
    qsizetype held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        edits.reset();
        auto history = std::make_unique<UndoHistory>();
        for (int step = 0; step < steps; ++step) {
            const FileChange change = edits.next();
            state.ResumeTiming();
            history->record(change, QStringLiteral("Edit"));
            state.PauseTiming();
        }
        held = history->bytesHeld();
        history.reset();
        state.ResumeTiming();
    }
    state.counters["fileBytes"] = double(edits.fileSize());
    state.counters["bytesHeld"] = double(held);
    // What whole copies of the file before and after every step would hold, shared between steps.
    state.counters["wholeCopyBytes"] = double(edits.fileSize()) * (steps + 1);
    state.counters["perRecord"] = benchmark::Counter(
        double(state.iterations()) * steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Undoing and redoing the newest step on disk: read, digest, rebuild, atomic write, twice.
void undoRedo(benchmark::State& state, Edits& edits)
{
    edits.reset();
    UndoHistory history;
    history.record(edits.next(), QStringLiteral("Edit"));
    for (auto _ : state) {
        if (!history.undo() || !history.redo()) {
            state.SkipWithError("undo or redo failed");
            break;
        }
    }
}

void BM_Record100Edits_Latex(benchmark::State& state)
{
    record(state, latexEdits());
}
void BM_Record100Edits_10MB(benchmark::State& state)
{
    record(state, largeEdits());
}
void BM_UndoRedo_Latex(benchmark::State& state)
{
    undoRedo(state, latexEdits());
}
void BM_UndoRedo_10MB(benchmark::State& state)
{
    undoRedo(state, largeEdits());
}

BENCHMARK(BM_Record100Edits_Latex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Record100Edits_10MB)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_UndoRedo_Latex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRedo_10MB)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
