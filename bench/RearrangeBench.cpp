// A rearrangement of 1, 10 and 100 items of a macro file the size of TeXShop's LaTeX file, as the user
// waits for it: the planner, the plister commands (one batch run, or one run per command) and the reload
// (the parse Branwick's tree starts from). Beside them the floor: one minimal process that parses, moves
// the items and writes once, plus the same reload. Files live below the build folder, on disk.
#include "SettledFile.h"
#include "SpawnedProcess.h"

#include "browser/RearrangePlan.h"
#include "editing/EditOperations.h"
#include "editing/PlisterCommands.h"
#include "model/MacroDocument.h"
#include "model/MacroFileState.h"
#include "platform/FileRef.h"
#include "platform/QtProcessRunner.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

namespace
{

// A made-up macro file the size of TeXShop's LaTeX file (about 140 KB) with enough top-level items to
// move a hundred of them: that file has only 106 items in all, 33 on its top level.
QByteArray macroFile()
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                      "<key>name</key><string>ROOT</string><key>submenu</key><array>\n";
    for (int i = 0; i < 274; ++i) {
        text += "<dict><key>content</key><string>" + QByteArray(420, 'x') + QByteArray::number(i) +
                "</string><key>name</key><string>Macro " + QByteArray::number(i) + "</string></dict>\n";
    }
    return text + "</array>\n</dict>\n</plist>\n";
}

// The scratch copy of the file, its top-level rows and the reload.
class Scene
{
public:
    Scene()
    {
        QDir().mkpath(QStringLiteral(BRANWICK_BENCH_SCRATCH));
        original = macroFile();
        MacroDocument document;
        QFile::remove(path);
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(original);
        out.close();
        document.loadFile(path);
        for (pugi::xml_node item = document.rootNode().first_child(); item; item = item.next_sibling()) {
            if (item.type() == pugi::node_element)
                ++topLevel;
        }
    }

    // Puts the original text back, settled on disk.
    void reset(benchmark::State& state) const
    {
        if (!SettledFile::write(path.toStdString(), original.toStdString()))
            state.SkipWithError("the file could not be put back");
    }

    // Rows with n items spread over the top level selected; all to be dropped above the first row.
    QList<RearrangePlan::Row> rows(int n) const
    {
        QList<RearrangePlan::Row> rows;
        for (int i = 0; i < topLevel; ++i)
            rows.append({QString::number(i), false, false, i % (topLevel / n) == topLevel / n - 1});
        return rows;
    }

    static void reload(benchmark::State& state)
    {
        MacroDocument document;
        if (!document.loadFile(path))
            state.SkipWithError("reload failed");
    }

    static inline const QString path = QStringLiteral(BRANWICK_BENCH_SCRATCH "/Macros_Rearrange.plist");
    QByteArray original;
    int topLevel = 0;
};

// Times one process run on a fresh copy of the file, and the reload after it.
void timeProcess(benchmark::State& state, const Scene& scene, const std::vector<std::string>& command)
{
    for (auto _ : state) {
        state.PauseTiming();
        scene.reset(state);
        state.ResumeTiming();
        if (SpawnedProcess::run(command) != 0)
            state.SkipWithError("the process failed");
        Scene::reload(state);
    }
}

// The built plister, run with its batch mode or as one without it.
PlisterTool builtPlister(bool batch)
{
    const QString path = QStringLiteral(BRANWICK_PLISTER_TOOL);
    static QtProcessRunner runner;
    QStringList features =
        PlisterCommands::versionFeatures(runner.run(path, {QStringLiteral("--version")}).output);
    if (!batch)
        features.removeAll(QStringLiteral("batch"));
    return PlisterTool(path, runner, features);
}

void rearrange(benchmark::State& state, bool batch)
{
    Scene scene;
    const PlisterTool plister = builtPlister(batch);
    const QList<RearrangePlan::Row> rows = scene.rows(static_cast<int>(state.range(0)));
    // The tree took the file's state when it loaded it; every run starts from the same bytes.
    scene.reset(state);
    const MacroFileState shown = MacroFileState::read(Scene::path);
    for (auto _ : state) {
        state.PauseTiming();
        scene.reset(state);
        state.ResumeTiming();
        const RearrangePlan plan = RearrangePlan::compose(rows, Scene::path, 0);
        if (!EditOperations(plister, QStringLiteral(BRANWICK_BENCH_SCRATCH))
                 .rearrange(FileRef(Scene::path), shown, plan.commands())
                 .ok())
            state.SkipWithError("rearrangement failed");
        Scene::reload(state);
    }
}

void BM_RearrangeBatch(benchmark::State& state)
{
    rearrange(state, true);
}

// The batch's plister run alone, started as the floor is and given the same commands in a file: the
// difference to BM_RearrangeBatch is Branwick's own side (planner, snapshot, process start through Qt).
void BM_RearrangeBatchProcess(benchmark::State& state)
{
    Scene scene;
    const QList<RearrangePlan::Row> rows = scene.rows(static_cast<int>(state.range(0)));
    const RearrangePlan plan = RearrangePlan::compose(rows, Scene::path, 0);
    const QString input = QStringLiteral(BRANWICK_BENCH_SCRATCH "/rearrange-batch.txt");
    QFile file(input);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(PlisterCommands::batchInput(plan.commands()));
    file.close();
    timeProcess(state, scene, {BRANWICK_PLISTER_TOOL, "batch", input.toStdString()});
}

void BM_RearrangePerCommand(benchmark::State& state)
{
    rearrange(state, false);
}

// The planner alone: the rows and gap to the commands and where every row's item ends up.
void BM_RearrangePlan(benchmark::State& state)
{
    Scene scene;
    const QList<RearrangePlan::Row> rows = scene.rows(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(RearrangePlan::compose(rows, Scene::path, 0));
}

// The floor: one minimal process moves the items and writes once; with checked, it runs the macro plist
// check on the text first, as every write of a macro file must.
void timeFloor(benchmark::State& state, bool checked)
{
    Scene scene;
    std::vector<std::string> command = {BRANWICK_DELETE_FLOOR, "--to-front", Scene::path.toStdString()};
    if (checked)
        command.insert(command.begin() + 1, "--checked");
    const QList<RearrangePlan::Row> rows = scene.rows(static_cast<int>(state.range(0)));
    for (const RearrangePlan::Row& row : rows) {
        if (row.isSelected)
            command.push_back("/submenu/" + row.path.toStdString());
    }
    timeProcess(state, scene, command);
}

void BM_RearrangeFloor(benchmark::State& state)
{
    timeFloor(state, false);
}

void BM_RearrangeCheckedFloor(benchmark::State& state)
{
    timeFloor(state, true);
}

} // namespace

BENCHMARK(BM_RearrangePlan)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RearrangeFloor)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RearrangeCheckedFloor)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RearrangeBatch)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RearrangeBatchProcess)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RearrangePerCommand)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
