/*
 * Times how long the main window's browser takes to load a macro plist, beside a pugixml parse of
 * the same file with the document's parse options, for a small fixture and a generated deep file.
 * One lazily built Setup is shared by all four benchmarks. It copies the fixture into a sandbox,
 * writes the generated file and a shell script holding only a shebang line, initialises the
 * application and activates the window. Each benchmark reports bytes processed per second from the
 * file's size on disk.
 */
#include "app/Module1.h"
#include "browser/plistBrowser.h"
#include "model/MacroDocument.h"
#include "support/TestSandbox.h"
#include "ui/Window1.h"

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

// A sandbox home with TeXShop's Macros_Latex.plist installed, a generated file of 20,000 top-level
// items each holding submenus five levels deep, and the main window activated on it.
class Setup
{
public:
    static Setup& get()
    {
        // Built on the first benchmark's call, which comes after main has made the QApplication
        // the window needs; later calls reuse the same sandbox and window.
        static Setup setup;
        return setup;
    }

    plistBrowser& browser() { return *window->Listbox2; }

    QString latex;
    QString generated;

private:
    Setup()
    {
        const QString macros = sandbox.macrosFolder();
        latex = TestSandbox::writeFile(
            macros + QStringLiteral("/Macros_LaTeX.plist"),
            TestSandbox::readFile(TestSandbox::fixture(QStringLiteral("Macros_Latex.plist"))));
        generated = TestSandbox::writeFile(sandbox.folders().documents() + QStringLiteral("/Generated.plist"),
                                           generate(20000, 5));
        TestSandbox::writeFile(sandbox.folders().applicationData() + QStringLiteral("/Branwick/plister"),
                               "#!/bin/sh\n");
        Module1::init();
        window = std::make_unique<Window1>();
        window->Event_Activate();
    }

    // Example: generate(1, 2) nests Menu 0.0 and Menu 0.1, each opening a submenu array, around
    // one leaf named Macro 0 with content \macro{0}, then closes both; the arguments used above
    // give 100,000 submenus over 20,000 leaves.
    static QByteArray generate(int topLevel, int depth)
    {
        QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                          "\t<key>name</key>\n\t<string>ROOT</string>\n\t<key>submenu</key>\n\t<array>\n";
        for (int i = 0; i < topLevel; ++i) {
            const QByteArray n = QByteArray::number(i);
            for (int d = 0; d < depth; ++d)
                text += "\t<dict><key>name</key><string>Menu " + n + "." + QByteArray::number(d) +
                        "</string><key>submenu</key><array>\n";
            text += "\t<dict><key>content</key><string>\\macro{" + n +
                    "}</string><key>name</key><string>Macro " + n + "</string></dict>\n";
            for (int d = 0; d < depth; ++d)
                text += "\t</array></dict>\n";
        }
        return text + "\t</array>\n</dict>\n</plist>\n";
    }

    // Declared before window, so the window is destroyed first and the sandbox it used outlives
    // it.
    TestSandbox sandbox;
    std::unique_ptr<Window1> window;
};

void loadInBrowser(benchmark::State& state, const QString& path)
{
    plistBrowser& b = Setup::get().browser();
    // The file is set once; every timed iteration reloads the same path.
    b.plfile = FileRef(path);
    for (auto _ : state)
        b.load();
    state.counters["rows"] = b.rowCount();
    state.counters["xdict"] = b.xdict.size();
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}

void bareParse(benchmark::State& state, const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    for (auto _ : state) {
        // A fresh document per iteration, so each timing includes building and freeing the tree.
        pugi::xml_document doc;
        benchmark::DoNotOptimize(
            doc.load_file(name.constData(), MacroDocument::parseOptions, pugi::encoding_auto));
    }
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}

void BM_LoadLatex(benchmark::State& state)
{
    loadInBrowser(state, Setup::get().latex);
}

void BM_ParseLatex(benchmark::State& state)
{
    bareParse(state, Setup::get().latex);
}

void BM_LoadGenerated20k(benchmark::State& state)
{
    loadInBrowser(state, Setup::get().generated);
}

void BM_ParseGenerated20k(benchmark::State& state)
{
    bareParse(state, Setup::get().generated);
}

} // namespace

BENCHMARK(BM_LoadLatex)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseLatex)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadGenerated20k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseGenerated20k)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Headless: the browser is a widget, but nothing is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Any flags left after Qt and the benchmark library have taken theirs end the run with status
    // 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
