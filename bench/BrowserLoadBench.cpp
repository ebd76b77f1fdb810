// Loading a macro file into a browser, beside a bare parse of the same file; and, in a freshly opened window
// showing generated 10,000-item files on both sides, the first letter typed in Find, Esc after it, Show
// Differences switched on and off again, each from the key or command to the window idle with its repaint
// done.
#include "GeneratedMacros.h"
#include "browser/MacroTree.h"
#include "model/MacroDocument.h"
#include "platform/Platform.h"
#include "platform/SandboxFolders.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedProcessRunner.h"
#include "ui/AppContext.h"
#include "ui/MainWindow.h"
#include "ui/MenuBar.h"
#include "ui/SidePane.h"
#include "ui/ViewFilters.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace
{

QString latexFile()
{
    return QStringLiteral(BRANWICK_FIXTURES_DIR "/Macros_Latex.plist");
}

// 20,000 top-level submenus, each holding a macro and a chain of submenus five levels deep.
QString generatedFile(const QString& folder)
{
    const QString path = folder + QStringLiteral("/Macros_Big.plist");
    if (QFile::exists(path))
        return path;
    QByteArray text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n\t<key>name</key>\n"
        "\t<string>ROOT</string>\n\t<key>submenu</key>\n\t<array>\n";
    for (int i = 0; i < 20000; ++i) {
        for (int depth = 0; depth < 5; ++depth)
            text += "<dict><key>name</key><string>Level " + QByteArray::number(depth) + " of " +
                    QByteArray::number(i) + "</string><key>submenu</key><array>";
        text += "<dict><key>content</key><string>\\begin{x}$a &lt; b$\\end{x}</string><key>name</key>"
                "<string>Leaf</string></dict>";
        for (int depth = 0; depth < 5; ++depth)
            text += "</array></dict>";
        text += '\n';
    }
    text += "\t</array>\n</dict>\n</plist>\n";
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

// The window and its platform services, made once for every benchmark.
struct Setup {
    QTemporaryDir dir;
    SandboxFolders folders{dir.path()};
    ScriptedDialogs dialogs;
    ScriptedProcessRunner runner;
    AppContext context; // no plister, no files installed: the window only shows
    std::unique_ptr<MainWindow> window;

    Setup()
    {
        folders.createAll();
        Platform::install(&dialogs);
        context.folders = &folders;
        context.runner = &runner;
        window = std::make_unique<MainWindow>(context);
    }
};

Setup& setup()
{
    static Setup instance;
    return instance;
}

void bareParse(benchmark::State& state, const QString& path)
{
    // The document is replaced as a browser replaces it: the old one goes once the new one is read.
    auto kept = std::make_unique<MacroDocument>();
    for (auto _ : state) {
        auto doc = std::make_unique<MacroDocument>();
        benchmark::DoNotOptimize(doc->loadFile(path));
        kept = std::move(doc);
    }
}

#ifdef __GLIBC__
// The memory a browser holds once it has loaded path, as a multiple of the file's size: what the C library
// has handed out (heap and mapped blocks) with the file shown, less what it had with no file shown.
double heldPerFileByte(MacroTree* browser, const QString& path)
{
    const auto allocated = [] {
        const struct mallinfo2 info = mallinfo2();
        return double(info.uordblks + info.hblkhd);
    };
    browser->setFile(FileRef());
    browser->load();
    const double before = allocated();
    browser->setFile(FileRef(path));
    browser->load();
    return (allocated() - before) / double(QFileInfo(path).size());
}
#endif

void browserLoad(benchmark::State& state, const QString& path)
{
    MacroTree* browser = setup().window->leftPane().tree();
    browser->setFile(FileRef(path));
    for (auto _ : state)
        browser->load();
    // The item table holds the visible rows only: the top level, however deep the file goes.
    state.counters["rows"] = browser->rowCount();
    state.counters["items"] = browser->rows().items().size();
    state.counters["messages"] = setup().dialogs.messages.size();
#ifdef __GLIBC__
    state.counters["held_x_file"] = heldPerFileByte(browser, path);
#endif
}

void BM_BareParse_Latex(benchmark::State& state)
{
    bareParse(state, latexFile());
}
void BM_BrowserLoad_Latex(benchmark::State& state)
{
    browserLoad(state, latexFile());
}
void BM_BareParse_20000Items(benchmark::State& state)
{
    bareParse(state, generatedFile(setup().dir.path()));
}
void BM_BrowserLoad_20000Items(benchmark::State& state)
{
    browserLoad(state, generatedFile(setup().dir.path()));
}

// Runs the event loop until nothing is left to do now: posted events, repaints and due timers.
void settle()
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    do
        QCoreApplication::sendPostedEvents();
    while (dispatcher->processEvents(QEventLoop::AllEvents));
}

void press(QWidget* widget, Qt::Key key, const QString& text)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &up);
}

// A home with a generated 10,000-item installed file and, as TeXShop's bundle file, the same set with every
// tenth content changed; a window opened on it as Branwick opens it after start-up.
struct LargeWindow {
    QTemporaryDir dir;
    SandboxFolders folders{dir.path()};
    ScriptedDialogs dialogs;
    AppContext context;
    std::unique_ptr<MainWindow> window;

    LargeWindow()
    {
        folders.createAll();
        const QString macros = folders.library() + QStringLiteral("/TeXShop/Macros");
        const QString bundle =
            folders.applications() + QStringLiteral("/TeX/TeXShop.app/Contents/Resources/TeXShop/Macros");
        QDir().mkpath(macros);
        QDir().mkpath(bundle);
        const auto write = [](const QString& path, const std::string& text) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(text.data(), qint64(text.size()));
        };
        write(macros + QStringLiteral("/Macros_latex.plist"), GeneratedMacros::text(true));
        write(macros + QStringLiteral("/Macros_latex_orig.plist"), GeneratedMacros::text(true));
        write(bundle + QStringLiteral("/Macros_latex.plist"), GeneratedMacros::text(true, 10));
        context.macrosFolder = FileRef(macros);
        context.installedFiles = {QStringLiteral("Macros_latex")};
    }

    // A fresh window, shown, first activated and idle, as after a start.
    void open()
    {
        window.reset();
        Platform::install(&dialogs);
        window = std::make_unique<MainWindow>(context);
        window->show();
        window->onFirstActivation();
        settle();
    }
};

// Times the step done, from its key or command to the window idle, each time in a freshly opened window made
// ready by prepare.
void inTheWindow(benchmark::State& state, const std::function<void(MainWindow&)>& prepare,
                 const std::function<void(MainWindow&)>& step)
{
    LargeWindow large;
    for (auto _ : state) {
        state.PauseTiming();
        large.open();
        prepare(*large.window);
        settle();
        state.ResumeTiming();
        step(*large.window);
        settle();
    }
    state.counters["left_rows"] = large.window->leftPane().tree()->rowCount();
    state.counters["right_rows"] = large.window->rightPane().tree()->rowCount();
    state.counters["messages"] = large.dialogs.messages.size();
}

void typeFirstLetter(MainWindow& window)
{
    press(window.filters().findField(), Qt::Key_Backslash, QStringLiteral("\\"));
}

void BM_WindowFindFirstLetter_10000Items(benchmark::State& state)
{
    inTheWindow(
        state, [](MainWindow&) {}, typeFirstLetter);
}

void BM_WindowFindEsc_10000Items(benchmark::State& state)
{
    inTheWindow(state, typeFirstLetter,
                [](MainWindow& window) { press(window.filters().findField(), Qt::Key_Escape, QString()); });
}

void BM_WindowDifferencesOn_10000Items(benchmark::State& state)
{
    inTheWindow(
        state, [](MainWindow&) {},
        [](MainWindow& window) { window.menus()->ViewShowDifferences->trigger(); });
}

void BM_WindowDifferencesOff_10000Items(benchmark::State& state)
{
    const auto toggle = [](MainWindow& window) { window.menus()->ViewShowDifferences->trigger(); };
    inTheWindow(state, toggle, toggle);
}

BENCHMARK(BM_BareParse_Latex)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BrowserLoad_Latex)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareParse_20000Items)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrowserLoad_20000Items)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowFindFirstLetter_10000Items)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowFindEsc_10000Items)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowDifferencesOn_10000Items)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowDifferencesOff_10000Items)->Iterations(7)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
