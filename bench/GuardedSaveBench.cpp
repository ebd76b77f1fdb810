// One Save of a macro (its content and its name, one plister batch) in TeXShop's LaTeX macro file, guarded
// against a file changed since it was shown, beside the same Save unguarded. Guarded: the digest of the
// bytes the tree was read from (MacroFileState), then the edit through Branwick's editing functions, whose
// batch starts with the if-sha256 line, run by plister under its lock. Unguarded: the same two commands as
// one batch, without the state or the if-sha256 line. Between them, the batch with the if-sha256 line but no
// digest taken: plister's side of the guard alone. The three take turns in one loop, each on the file put
// back and settled on disk; the counters are medians of wall-clock and of processor time (this process and
// plister), with the digest (Branwick's and plister's) and a lock taken and given up, timed in the same loop.
//
// BRANWICK_BENCH_PLAIN_PLISTER names another plister (one without the lock, say) for the unguarded Save.
#include "FirstMacro.h"
#include "SettledFile.h"

#include "editing/EditOperations.h"
#include "model/MacroDocument.h"
#include "model/MacroFileState.h"
#include "model/MacroItem.h"
#include "platform/FileLock.h"
#include "platform/FileRef.h"
#include "platform/QtProcessRunner.h"
#include "platform/Sha256.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <vector>

namespace
{

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Wall-clock and processor time (this process and the children it waited for) of one run.
class Stopwatch
{
public:
    Stopwatch() : m_cpu(cpuNanoseconds()) { m_clock.start(); }

    double wallMs() const { return double(m_clock.nsecsElapsed()) / 1e6; }
    double cpuMs() const { return double(cpuNanoseconds() - m_cpu) / 1e6; }

private:
    static qint64 cpuNanoseconds()
    {
        struct rusage self {
        }, children{};
        ::getrusage(RUSAGE_SELF, &self);
        ::getrusage(RUSAGE_CHILDREN, &children);
        auto ns = [](const timeval& t) { return qint64(t.tv_sec) * 1000000000 + qint64(t.tv_usec) * 1000; };
        return ns(self.ru_utime) + ns(self.ru_stime) + ns(children.ru_utime) + ns(children.ru_stime);
    }

    QElapsedTimer m_clock;
    qint64 m_cpu;
};

// The times of one way of saving, over all runs.
struct Times {
    std::vector<double> wall;
    std::vector<double> cpu;

    void add(const Stopwatch& watch)
    {
        wall.push_back(watch.wallMs());
        cpu.push_back(watch.cpuMs());
    }
};

void BM_SaveGuardedAgainstPlain(benchmark::State& state)
{
    QFile fixture(QStringLiteral(BRANWICK_FIXTURES_DIR "/Macros_Latex.plist"));
    if (!fixture.open(QIODevice::ReadOnly)) {
        state.SkipWithError("TeXShop's Macros_Latex.plist is not in " BRANWICK_FIXTURES_DIR);
        return;
    }
    const QByteArray original = fixture.readAll();
    static QtProcessRunner runner;
    QDir().mkpath(QStringLiteral(BRANWICK_BENCH_SCRATCH));
    const QString path = QStringLiteral(BRANWICK_BENCH_SCRATCH "/Macros_Latex.plist");
    MacroDocument document;
    const std::string bytes = original.toStdString();
    if (!document.loadCheckedBytes(bytes)) {
        state.SkipWithError("Macros_Latex.plist fails the macro plist check");
        return;
    }
    const QString row = FirstMacro::in(document.rootNode());
    const QString item = TreeRow::toolPath(row);
    const QString content = QStringLiteral("\\begin{align}\n#INS#\n\\end{align}");
    const QString name = QStringLiteral("Align (saved)");
    const QList<QStringList> commands = {
        {QStringLiteral("set"), QStringLiteral("string"), content, path, item + QStringLiteral("/content")},
        {QStringLiteral("set"), QStringLiteral("string"), name, path, item + QStringLiteral("/name")}};
    const QString digest = MacroFileState::ofBytes(original).sha256();
    const QList<QStringList> checkedCommands =
        QList<QStringList>{{QStringLiteral("if-sha256"), path, digest}} + commands;

    const PlisterTool guarded(QStringLiteral(BRANWICK_PLISTER_TOOL), runner);
    const QByteArray other = qgetenv("BRANWICK_BENCH_PLAIN_PLISTER");
    const PlisterTool plain = other.isEmpty() ? guarded : PlisterTool(QString::fromLocal8Bit(other), runner);
    if (!guarded.checksState() || !plain.hasBatch()) {
        state.SkipWithError("plister has no if-sha256 or no batch mode");
        return;
    }

    // Three ways, in a turning order: the guarded Save; the same batch with the if-sha256 line but no
    // digest taken (plister's side of the guard alone); the plain batch.
    Times guardedTimes, checkedTimes, plainTimes;
    std::vector<double> digestTimes, toolDigestTimes, lockTimes;
    int first = 0;
    for (auto _ : state) {
        double guardedMs = 0;
        for (int turn = 0; turn < 3; ++turn) {
            if (!SettledFile::write(path.toStdString(), bytes)) {
                state.SkipWithError("the file could not be put back");
                return;
            }
            bool ok = true;
            switch ((first + turn) % 3) {
            case 0: {
                const Stopwatch watch;
                // The tree's state of the bytes it was read from, and the edit made only while they stand.
                const MacroFileState shown = MacroFileState::ofBytes(original);
                ok = EditOperations(guarded, QStringLiteral(BRANWICK_BENCH_SCRATCH))
                         .saveItem(FileRef(path), shown, row, content, name)
                         .ok();
                guardedTimes.add(watch);
                guardedMs = watch.wallMs();
                break;
            }
            case 1: {
                const Stopwatch watch;
                ok = guarded.runBatch(checkedCommands).ok();
                checkedTimes.add(watch);
                break;
            }
            default: {
                const Stopwatch watch;
                ok = plain.runBatch(commands).ok();
                plainTimes.add(watch);
            }
            }
            if (!ok)
                state.SkipWithError("a Save failed");
        }
        first = (first + 1) % 3;
        Stopwatch watch;
        benchmark::DoNotOptimize(MacroFileState::ofBytes(original));
        digestTimes.push_back(watch.wallMs());
        watch = Stopwatch();
        benchmark::DoNotOptimize(Sha256::hex(bytes));
        toolDigestTimes.push_back(watch.wallMs());
        watch = Stopwatch();
        FileLock lock;
        if (!lock.acquire(path.toStdString()))
            state.SkipWithError("the lock could not be taken");
        lock.release();
        lockTimes.push_back(watch.wallMs());
        state.SetIterationTime(guardedMs / 1e3);
    }
    const double plainMs = median(plainTimes.wall);
    const double plainCpuMs = median(plainTimes.cpu);
    state.counters["guarded_ms"] = median(guardedTimes.wall);
    state.counters["checked_ms"] = median(checkedTimes.wall);
    state.counters["plain_ms"] = plainMs;
    state.counters["ratio"] = plainMs > 0 ? median(guardedTimes.wall) / plainMs : 0;
    state.counters["guarded_cpu_ms"] = median(guardedTimes.cpu);
    state.counters["checked_cpu_ms"] = median(checkedTimes.cpu);
    state.counters["plain_cpu_ms"] = plainCpuMs;
    state.counters["cpu_ratio"] = plainCpuMs > 0 ? median(guardedTimes.cpu) / plainCpuMs : 0;
    state.counters["digest_ms"] = median(digestTimes);
    state.counters["tool_digest_ms"] = median(toolDigestTimes);
    state.counters["lock_ms"] = median(lockTimes);
    state.counters["bytes"] = double(original.size());
}

} // namespace

BENCHMARK(BM_SaveGuardedAgainstPlain)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
