// The rearrange planner against the arrangement worked out on the tree itself, for random drops on
// generated trees and on TeXShop's own LaTeX macros, each plan carried out by plister.
#include "RearrangeDrops.h"
#include "RearrangeExpectations.h"

#include "support/TestSandbox.h"

#include <QFile>

#include <gtest/gtest.h>

#include <iostream>
#include <random>

namespace
{

using Value = RearrangeDrops::Value;
using Path = RearrangeDrops::Path;
using VisibleRow = RearrangeDrops::VisibleRow;
using Expectation = RearrangeDrops::Expectation;
using D = RearrangeDrops;

// Builds random macro trees from a generator it borrows. Every item gets a name m0, m1, … from one
// counter, so no two items in a tree share a name.
class TreeGenerator
{
public:
    // The generator is held by reference, so every draw advances the test's single engine and one
    // seed fixes the whole run.
    explicit TreeGenerator(std::mt19937& random) : m_random(random) {}

    // The root holds at least two items. Only items at depths 0 to 2 can become submenus, each
    // with chance 0.35, so nesting stops at four levels.
    Value root() { return D::rootWith(items(0)); }

    bool chance(double p) { return std::bernoulli_distribution(p)(m_random); }
    int upTo(int high) { return std::uniform_int_distribution<int>(0, high)(m_random); }

private:
    QList<Value> items(int depth)
    {
        QList<Value> made;
        // Now and then more than ten siblings, so that indices of two digits ("10" after "9") take part.
        const int count = depth == 0 ? 2 + upTo(chance(0.15) ? 12 : 5) : upTo(chance(0.1) ? 12 : 4);
        for (int i = 0; i < count; ++i) {
            // m_next is never reset within a generator, so names stay unique across all depths.
            const QString name = QStringLiteral("m%1").arg(m_next++);
            made.append(depth < 3 && chance(0.35) ? D::submenu(name, items(depth + 1)) : D::macro(name));
        }
        return made;
    }

    std::mt19937& m_random;
    int m_next = 0;
};

TEST(RearrangePlanProperty, RandomDropsOnGeneratedTreesGiveTheExpectedFile)
{
    constexpr int cases = 1000;
    // A fixed seed draws the same trees, rows and gaps on every run, so the case number in a trace
    // finds the same failing case again.
    std::mt19937 random(20240611);
    const std::unique_ptr<QTemporaryDir> folder = D::scratchFolder();
    int refusedDrops = 0;
    int mixedDrops = 0;
    for (int n = 0; n < cases && !testing::Test::HasFatalFailure(); ++n) {
        SCOPED_TRACE(QStringLiteral("case %1").arg(n).toStdString());
        TreeGenerator generator(random);
        const Value root = generator.root();
        QList<VisibleRow> rows;
        D::appendRows(
            root, {}, [&](const Path&) { return generator.chance(0.6); }, rows);
        // Mostly one to three rows, now and then none or many.
        const int lastRow = static_cast<int>(rows.size()) - 1;
        const int picks =
            generator.chance(0.03) ? 0 : 1 + generator.upTo(generator.chance(0.1) ? lastRow : 2);
        for (int k = 0; k < picks; ++k)
            rows[generator.upTo(lastRow)].selected = true;
        // Gaps run from 0, above the first row, to rows.size(), below the last row, so drops at
        // the end of the list take part.
        const int gap = generator.upTo(static_cast<int>(rows.size()));

        const QString file = D::writePlist(folder->filePath(QStringLiteral("Macros_%1.plist").arg(n)), root);
        // The expectation here only feeds the counters; checkDrop does the comparison against the
        // planner and the file.
        const std::optional<Expectation> expected = RearrangeExpectations::afterDrop(root, rows, gap);
        refusedDrops += expected ? 0 : 1;
        mixedDrops += expected && expected->groups > 1 ? 1 : 0;
        D::checkDrop(file, root, rows, gap);
    }
    // Refusals, plain moves and moves that mix groups must all be exercised for the comparison to mean
    // anything.
    EXPECT_GT(refusedDrops, cases / 50);
    // More than one refusal in fifty and fewer than half refused; more than a tenth of the drops
    // must mix groups.
    EXPECT_LT(refusedDrops, cases / 2);
    EXPECT_GT(mixedDrops, cases / 10);
    std::cout << cases << " random drops: " << refusedDrops << " refused, " << mixedDrops
              << " mixing groups\n";
}

TEST(RearrangePlanProperty, RandomDropsOntoSubmenuRowsGiveTheExpectedFile)
{
    constexpr int cases = 300;
    // A fixed seed, different from the gap test's, keeps these cases repeatable.
    std::mt19937 random(20261216);
    const std::unique_ptr<QTemporaryDir> folder = D::scratchFolder();
    int refusedDrops = 0;
    int closedDrops = 0;
    for (int n = 0; n < cases && !testing::Test::HasFatalFailure(); ++n) {
        SCOPED_TRACE(QStringLiteral("case %1").arg(n).toStdString());
        TreeGenerator generator(random);
        const Value root = generator.root();
        QList<VisibleRow> rows;
        D::appendRows(
            root, {}, [&](const Path&) { return generator.chance(0.5); }, rows);
        QList<int> folders;
        for (int i = 0; i < rows.size(); ++i) {
            if (rows[i].folder)
                folders.append(i);
        }
        // A listing without any submenu row leaves nothing to drop onto; such a case is skipped
        // and not counted.
        if (folders.isEmpty())
            continue;
        const int lastRow = static_cast<int>(rows.size()) - 1;
        // At least one pick, so a refusal comes from the target and selection, such as a submenu
        // dropped into itself, not from an empty selection.
        const int picks = 1 + generator.upTo(generator.chance(0.1) ? lastRow : 2);
        for (int k = 0; k < picks; ++k)
            rows[generator.upTo(lastRow)].selected = true;
        // The target is drawn among submenu rows only, open or closed.
        const int target = folders[generator.upTo(static_cast<int>(folders.size()) - 1)];

        const QString file = D::writePlist(folder->filePath(QStringLiteral("Macros_%1.plist").arg(n)), root);
        const bool refused = !RearrangeExpectations::afterDropInto(root, rows, target).has_value();
        refusedDrops += refused ? 1 : 0;
        // Counts accepted drops onto closed submenu rows.
        closedDrops += !refused && !rows[target].open ? 1 : 0;
        D::checkDropInto(file, root, rows, target);
    }
    // Refused drops, and drops into open and into closed submenus, must all take part.
    EXPECT_GT(refusedDrops, cases / 50);
    EXPECT_GT(closedDrops, cases / 10);
    // Refused plus closed drops must stay under nine tenths, which leaves more than a tenth for
    // accepted drops into open submenus.
    EXPECT_LT(refusedDrops + closedDrops, cases * 9 / 10);
}

TEST(RearrangePlanProperty, RandomDropsOnTexShopsLatexMacros)
{
    // Skipped when the fixture files are not available.
    SKIP_WITHOUT_TEXSHOP_FILES();
    const QString fixture = TestSandbox::fixture("Macros_Latex.plist");
    const std::optional<Value> root = PlistReference::read(fixture);
    ASSERT_TRUE(root.has_value());

    std::mt19937 random(7);
    const std::unique_ptr<QTemporaryDir> folder = D::scratchFolder();
    for (int n = 0; n < 40 && !testing::Test::HasFatalFailure(); ++n) {
        SCOPED_TRACE(QStringLiteral("case %1").arg(n).toStdString());
        QList<VisibleRow> rows;
        D::appendRows(
            *root, {},
            [&](const Path& path) {
                // Top-level submenus open with chance 0.2 and deeper ones with chance 0.5.
                return std::bernoulli_distribution(path.size() == 1 ? 0.2 : 0.5)(random);
            },
            rows);
        const int picks = std::uniform_int_distribution<int>(1, 3)(random);
        for (int k = 0; k < picks; ++k)
            rows[std::uniform_int_distribution<int>(0, static_cast<int>(rows.size()) - 1)(random)].selected =
                true;
        const int gap = std::uniform_int_distribution<int>(0, static_cast<int>(rows.size()))(random);

        const QString file = folder->filePath(QStringLiteral("Macros_%1.plist").arg(n));
        // The fixture file is copied and not rewritten from the parsed tree, so the plan runs on
        // the file as shipped. Owner read and write are set so the tool can rewrite the copy.
        ASSERT_TRUE(QFile::copy(fixture, file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        // The tree parsed from the fixture is the starting point for the expected arrangement.
        D::checkDrop(file, *root, rows, gap);
    }
}

} // namespace
