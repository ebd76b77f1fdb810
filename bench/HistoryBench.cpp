// The kept history of a macro file. A Save of a macro in TeXShop's LaTeX macro file (the project's sample
// LaTeX file when TeXShop's is absent) through Branwick's editing functions and the real plister, with and
// without keeping its versions: the bytes before (found already kept) and after (kept anew, then the
// history thinned), in a history that already holds a busy day's versions. The two take turns in one loop
// on the file put back and settled on disk; the counters are medians. Then listing a history of 1,000
// versions (and the chooser's entries, summaries included, for 100), and thinning one of 10,000: the rule
// alone, and the whole thinning of a folder of 10,000 files.
#include "FirstMacro.h"
#include "SettledFile.h"

#include "editing/EditOperations.h"
#include "model/HistoryThinning.h"
#include "model/MacroDocument.h"
#include "model/MacroFileState.h"
#include "model/MacroHistory.h"
#include "model/MacroItem.h"
#include "platform/FileRef.h"
#include "platform/QtProcessRunner.h"
#include "ui/VersionList.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace
{

const QString scratch = QStringLiteral(BRANWICK_BENCH_SCRATCH "/history");
const QDateTime start = QDateTime::fromString(QStringLiteral("2026-12-16T08:00:00"), Qt::ISODate);

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

QByteArray latexFile()
{
    for (const QString& path :
         {QStringLiteral(BRANWICK_FIXTURES_DIR "/Macros_Latex.plist"),
          QStringLiteral(BRANWICK_SOURCE_DIR "/samples/installed/Macros_LaTeX.plist")}) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            return file.readAll();
    }
    return {};
}

// A fresh history folder for the file name, holding count versions of bytes, one a minute back from
// newest; false when it cannot be made.
bool seedHistory(const MacroHistory& history, const QByteArray& bytes, int count, const QDateTime& newest)
{
    QDir(history.folder()).removeRecursively();
    if (!QDir().mkpath(history.folder()))
        return false;
    for (int i = 0; i < count; ++i) {
        QFile file(history.folder() + QLatin1Char('/') + VersionFileName::format(newest.addSecs(-60 * i)));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
    }
    return true;
}

void BM_SaveWithHistoryAgainstWithout(benchmark::State& state)
{
    const QByteArray original = latexFile();
    MacroDocument document;
    if (!document.loadCheckedBytes(original.toStdString())) {
        state.SkipWithError("no LaTeX macro file to save in");
        return;
    }
    static QtProcessRunner runner;
    const PlisterTool plister(QStringLiteral(BRANWICK_PLISTER_TOOL), runner);
    QDir().mkpath(scratch);
    const QString path = scratch + QStringLiteral("/Macros_Latex.plist");
    const MacroHistory history(scratch + QStringLiteral("/History"), QStringLiteral("Macros_Latex.plist"));
    // A busy day: a version every minute for the last 100 minutes.
    if (!seedHistory(history, original, 100, start)) {
        state.SkipWithError("the history folder could not be made");
        return;
    }
    const QString row = FirstMacro::in(document.rootNode());
    const QString content = QStringLiteral("\\begin{align}\n#INS#\n\\end{align}");
    const MacroFileState shown = MacroFileState::ofBytes(original);

    std::vector<double> plainMs, keptMs, recordMs;
    int turnFirst = 0;
    int saves = 0;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            if (!SettledFile::write(path.toStdString(), original.toStdString())) {
                state.SkipWithError("the file could not be put back");
                return;
            }
            const bool keep = (turnFirst + turn) % 2 == 1;
            // A different content each time, so that every kept Save is a new version.
            const QString name = QStringLiteral("Align %1").arg(++saves);
            QElapsedTimer clock;
            clock.start();
            if (!EditOperations(plister, scratch).saveItem(FileRef(path), shown, row, content, name).ok()) {
                state.SkipWithError("a Save failed");
                return;
            }
            if (keep) {
                QElapsedTimer recording;
                recording.start();
                // The write hands the bytes it replaced and the bytes it wrote to the history.
                QFile saved(path);
                saved.open(QIODevice::ReadOnly);
                const QDateTime now = start.addSecs(saves);
                const bool ok =
                    history.record(original, now).ok() && history.record(saved.readAll(), now).ok();
                recordMs.push_back(double(recording.nsecsElapsed()) / 1e6);
                if (!ok) {
                    state.SkipWithError("a version could not be kept");
                    return;
                }
            }
            (keep ? keptMs : plainMs).push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        turnFirst ^= 1;
    }
    const double plain = median(plainMs);
    state.counters["save_ms"] = plain;
    state.counters["save_with_history_ms"] = median(keptMs);
    state.counters["record_ms"] = median(recordMs);
    state.counters["ratio"] = plain > 0 ? median(keptMs) / plain : 0;
    state.counters["versions"] = double(history.list().versions.size());
}

QByteArray sampleFile()
{
    QFile file(QStringLiteral(BRANWICK_SOURCE_DIR "/samples/installed/Macros_LaTeX.plist"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void BM_ListThousandVersions(benchmark::State& state)
{
    // Listing reads each file's start only, so the project's small sample stands in for the versions
    // (1,000 copies of TeXShop's file would write 140 MB to set up).
    const QByteArray bytes = sampleFile();
    const MacroHistory history(scratch + QStringLiteral("/ListHistory"),
                               QStringLiteral("Macros_Latex.plist"));
    if (bytes.isEmpty() || !seedHistory(history, bytes, 1000, start)) {
        state.SkipWithError("the history folder could not be made");
        return;
    }
    for (auto _ : state) {
        const MacroHistory::Listing listing = history.list();
        if (listing.versions.size() != 1000)
            state.SkipWithError("the listing missed versions");
        benchmark::DoNotOptimize(listing);
    }
    QDir(history.folder()).removeRecursively();
}

void BM_ChooserEntriesForHundredVersions(benchmark::State& state)
{
    // The chooser's list reads and compares every version: 100 versions of TeXShop's LaTeX file.
    const QByteArray bytes = latexFile();
    const MacroHistory history(scratch + QStringLiteral("/EntriesHistory"),
                               QStringLiteral("Macros_Latex.plist"));
    if (bytes.isEmpty() || !seedHistory(history, bytes, 100, start)) {
        state.SkipWithError("the history folder could not be made");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(VersionList::entries(history.list(), start));
    QDir(history.folder()).removeRecursively();
}

// Versions every 5 minutes back from now, newest first: about 35 days.
QList<HistoryThinning::Version> tenThousandVersions(const QDateTime& now)
{
    QList<HistoryThinning::Version> versions;
    for (int i = 0; i < 10000; ++i)
        versions.append({now.addSecs(-300 * qint64(i)), 140'000});
    return versions;
}

void BM_ThinningRuleOverTenThousandVersions(benchmark::State& state)
{
    const QList<HistoryThinning::Version> versions = tenThousandVersions(start);
    for (auto _ : state)
        benchmark::DoNotOptimize(HistoryThinning::removals(versions, start));
}

void BM_ThinTenThousandVersionFiles(benchmark::State& state)
{
    // Small files: listing reads each file's start and thinning removes files, whatever their size.
    const QByteArray bytes(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict/></plist>\n");
    const MacroHistory history(scratch + QStringLiteral("/ThinHistory"),
                               QStringLiteral("Macros_Latex.plist"));
    int removed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(history.folder()).removeRecursively();
        QDir().mkpath(history.folder());
        for (const HistoryThinning::Version& version : tenThousandVersions(start)) {
            QFile file(history.folder() + QLatin1Char('/') + VersionFileName::format(version.when));
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
                state.SkipWithError("the history folder could not be made");
                return;
            }
        }
        state.ResumeTiming();
        removed = history.thin(start);
    }
    state.counters["removed"] = removed;
    QDir(history.folder()).removeRecursively();
}

} // namespace

BENCHMARK(BM_SaveWithHistoryAgainstWithout)->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListThousandVersions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooserEntriesForHundredVersions)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThinningRuleOverTenThousandVersions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThinTenThousandVersionFiles)->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
