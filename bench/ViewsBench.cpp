// Find and differences over whole item trees: each keystroke of a find on TeXShop's LaTeX file and on a
// generated 10,000-item file (goals: one frame, 100 ms), and the differences of the LaTeX file against
// its previous release and of two generated 10,000-item files (goals: one frame, 200 ms), and each
// keystroke of a find while the differences view is on, over two generated 10,000-item files (goal: 200 ms).
#include "browser/CombinedView.h"
#include "browser/MacroDifferences.h"
#include "browser/MacroFind.h"
#include "browser/MacroItemTree.h"
#include "model/MacroDocument.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

QString fixture(const char* name)
{
    return QStringLiteral(BRANWICK_FIXTURES_DIR "/") + QString::fromUtf8(name);
}

// 10,050 items: 50 submenus of 10 submenus of 19 macros, with LaTeX-like contents, some accented names and
// a few shortcuts. variant 1 changes every 10th content and every 7th shortcut, leaves out every 50th
// macro and adds a macro to every inner submenu, as a newer release of a set might.
QString generatedText(int variant)
{
    QString text = QStringLiteral("<plist version=\"1.0\"><dict><key>name</key><string>ROOT</string>"
                                  "<key>submenu</key><array>\n");
    int n = 0;
    for (int a = 0; a < 50; ++a) {
        text +=
            QStringLiteral("<dict><key>name</key><string>Topic %1</string><key>submenu</key><array>").arg(a);
        for (int b = 0; b < 10; ++b) {
            text +=
                QStringLiteral("<dict><key>name</key><string>Théorie %1.%2</string><key>submenu</key><array>")
                    .arg(a)
                    .arg(b);
            for (int c = 0; c < 19; ++c, ++n) {
                if (variant == 1 && n % 50 == 49)
                    continue;
                const bool changed = variant == 1 && n % 10 == 3;
                const QString key =
                    n % 97 == 0 ? QStringLiteral("%1+ShiftKey").arg(QChar('A' + n % 26)) : QString();
                text +=
                    QStringLiteral("<dict><key>content</key><string>\\begin{environment%1}\n\t#SEL#%2\n"
                                   "\\end{environment%1}\n% inserts the environment with its label "
                                   "\\label{env:%1}</string><key>key</key><string>%3</string>"
                                   "<key>name</key><string>Environment %1 é</string></dict>\n")
                        .arg(n)
                        .arg(changed ? QStringLiteral("\\newline") : QString())
                        .arg(variant == 1 && n % 7 == 0 && !key.isEmpty() ? key + QStringLiteral("+OptionKey")
                                                                          : key);
            }
            if (variant == 1)
                text += QStringLiteral("<dict><key>content</key><string>new</string><key>name</key>"
                                       "<string>Added %1.%2</string></dict>")
                            .arg(a)
                            .arg(b);
            text += QStringLiteral("</array></dict>");
        }
        text += QStringLiteral("</array></dict>\n");
    }
    return text + QStringLiteral("</array></dict></plist>\n");
}

std::unique_ptr<MacroDocument> load(const QString& path)
{
    auto document = std::make_unique<MacroDocument>();
    return document->loadFile(path) ? std::move(document) : nullptr;
}

std::unique_ptr<MacroDocument> generated(int variant)
{
    auto document = std::make_unique<MacroDocument>();
    document->loadText(generatedText(variant));
    return document;
}

// The texts a user types, one keystroke each, looking for \subsection.
QStringList keystrokes()
{
    QStringList typed;
    const QString whole = QStringLiteral("\\subsection");
    for (int i = 1; i <= whole.size(); ++i)
        typed << whole.left(i);
    return typed;
}

// One keystroke: the filter over a tree whose texts are folded already.
void findKeystrokes(benchmark::State& state, const MacroDocument& document)
{
    const MacroItemTree tree = MacroItemTree::read(document.rootNode());
    const MacroFind find(tree);
    const QStringList typed = keystrokes();
    qsizetype k = 0;
    for (auto _ : state) {
        const MacroFind::Result result = find.apply(typed.at(k++ % typed.size()));
        benchmark::DoNotOptimize(result.rows.size());
    }
    state.counters["items"] = tree.size();
}

// The first keystroke after a file is shown: reading every item, folding every text, filtering.
void findFromScratch(benchmark::State& state, const MacroDocument& document)
{
    for (auto _ : state) {
        const MacroItemTree tree = MacroItemTree::read(document.rootNode());
        const MacroFind find(tree);
        benchmark::DoNotOptimize(find.apply(QStringLiteral("\\sub")).rows.size());
    }
}

// The differences view switched on: reading both trees and matching them.
void differences(benchmark::State& state, const MacroDocument& left, const MacroDocument& right)
{
    int differing = 0;
    for (auto _ : state) {
        const MacroItemTree a = MacroItemTree::read(left.rootNode());
        const MacroItemTree b = MacroItemTree::read(right.rootNode());
        const MacroDifferences found = MacroDifferences::compare(a, b);
        differing = found.left().differing + found.right().differing;
        benchmark::DoNotOptimize(found.left().rows.size());
    }
    state.counters["differing"] = differing;
}

void BM_FindKeystroke_Latex(benchmark::State& state)
{
    const auto document = load(fixture("Macros_Latex.plist"));
    if (!document) {
        state.SkipWithError("TeXShop's macro files are not beside the clone");
        return;
    }
    findKeystrokes(state, *document);
}

void BM_FindFromScratch_Latex(benchmark::State& state)
{
    const auto document = load(fixture("Macros_Latex.plist"));
    if (!document) {
        state.SkipWithError("TeXShop's macro files are not beside the clone");
        return;
    }
    findFromScratch(state, *document);
}

void BM_FindKeystroke_10000Items(benchmark::State& state)
{
    findKeystrokes(state, *generated(0));
}

void BM_FindFromScratch_10000Items(benchmark::State& state)
{
    findFromScratch(state, *generated(0));
}

void BM_Differences_LatexAgainst2_10(benchmark::State& state)
{
    const auto newer = load(fixture("Macros_Latex.plist"));
    const auto older = load(fixture("Macros_Latex-2.10.plist"));
    if (!newer || !older) {
        state.SkipWithError("TeXShop's macro files are not beside the clone");
        return;
    }
    differences(state, *newer, *older);
}

void BM_Differences_10000Items(benchmark::State& state)
{
    differences(state, *generated(0), *generated(1));
}

// One keystroke with both views on: both finds and the differences of both sides, as the window redoes them.
void BM_FindWithDifferences_10000Items(benchmark::State& state)
{
    const auto left = generated(0);
    const auto right = generated(1);
    const MacroItemTree a = MacroItemTree::read(left->rootNode());
    const MacroItemTree b = MacroItemTree::read(right->rootNode());
    const MacroFind findA(a), findB(b);
    const QStringList typed = keystrokes();
    qsizetype k = 0;
    for (auto _ : state) {
        const CombinedView view =
            CombinedView::make({a, findA}, {b, findB}, typed.at(k++ % typed.size()), true);
        benchmark::DoNotOptimize(view.left().rows.size() + view.right().rows.size());
    }
}

} // namespace

BENCHMARK(BM_FindKeystroke_Latex)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindFromScratch_Latex)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindKeystroke_10000Items)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindFromScratch_10000Items)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Differences_LatexAgainst2_10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Differences_10000Items)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindWithDifferences_10000Items)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
