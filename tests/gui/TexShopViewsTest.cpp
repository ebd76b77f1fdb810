#include "WindowHarness.h"

#include "browser/MacroTree.h"
#include "ui/MainWindow.h"
#include "ui/MenuBar.h"
#include "ui/ViewFilters.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

namespace
{

using W = WindowHarness;

// The window on TeXShop's own LaTeX set: installed as given on the left, TeXShop's unchanged in the
// application bundle on the right.
std::unique_ptr<W> windowOn(const QByteArray& installed)
{
    auto h = std::make_unique<W>(W::Options(), QMap<QString, QByteArray>{{"Macros_LaTeX.plist", installed}});
    TestSandbox::writeFile(h->bundleFolder() + QStringLiteral("/Macros_latex.plist"),
                           TestSandbox::readFile(TestSandbox::fixture(QStringLiteral("Macros_Latex.plist"))));
    h->window->rightPane().tree()->load();
    return h;
}

// The macro rows a tree shows, with the kind each is marked with; every submenu row shown must be open
// and hold differences.
QStringList differingMacros(const MacroTree* tree)
{
    QStringList macros;
    for (int i = 0; i < tree->rowCount(); ++i) {
        const QString kind = tree->widgetRow(i)->data(0, Qt::AccessibleDescriptionRole).toString();
        if (tree->treeRow(i).isFolder) {
            EXPECT_TRUE(tree->treeRow(i).isOpen) << tree->rowText(i).toStdString();
            EXPECT_EQ(kind, QStringLiteral("Holds differences")) << tree->rowText(i).toStdString();
        } else {
            macros << tree->rowText(i) + QStringLiteral(": ") + kind;
        }
    }
    return macros;
}

} // namespace

// The installed set differs from TeXShop's by one changed macro and one of the user's own: the differences
// view shows exactly those, and making the changed one current selects TeXShop's.
TEST(TexShopViews, ShowDifferencesOnTheLatexSetShowsExactlyTheDifferingMacros)
{
    SKIP_WITHOUT_TEXSHOP_FILES();
    QByteArray installed = TestSandbox::readFile(TestSandbox::fixture(QStringLiteral("Macros_Latex.plist")));
    const QByteArray section = "<string>\\section{#SEL##INS#}";
    ASSERT_EQ(installed.count(section), 1);
    installed.replace(section, "<string>\\section*{#SEL##INS#}");
    const qsizetype end = installed.lastIndexOf("</array>");
    ASSERT_GT(end, 0);
    installed.insert(end, W::macro(QStringLiteral("Mine"), QStringLiteral("\\mine")).toUtf8());
    const auto h = windowOn(installed);
    MainWindow& w = *h->window;
    MacroTree* left = w.leftPane().tree();
    MacroTree* right = w.rightPane().tree();

    w.menus()->ViewShowDifferences->trigger();

    EXPECT_EQ(differingMacros(left), (QStringList{"section: Changed", "Mine: Only in this file"}));
    EXPECT_EQ(differingMacros(right), QStringList{"section: Changed"});
    const int folders = right->rowCount() - 1;
    EXPECT_EQ(w.filters().countLabel(1)->text(), QStringLiteral("%1 items differ").arg(folders + 2));
    EXPECT_EQ(w.filters().countLabel(2)->text(), QStringLiteral("%1 items differ").arg(folders + 1));

    left->setSelectionIndex(left->rowCount() - 2); // section
    ASSERT_EQ(w.leftPane().nameField()->text(), QStringLiteral("section"));
    EXPECT_EQ(right->currentRowIndex(), right->rowCount() - 1);
    EXPECT_EQ(w.rightPane().nameField()->text(), QStringLiteral("section"));
}

// "section" shows the sectioning macros of both files, and only rows that match or lead to a match.
TEST(TexShopViews, FindSectionShowsTheSectioningMacrosOfBothFiles)
{
    SKIP_WITHOUT_TEXSHOP_FILES();
    const auto h =
        windowOn(TestSandbox::readFile(TestSandbox::fixture(QStringLiteral("Macros_Latex-2.10.plist"))));
    MainWindow& w = *h->window;
    w.filters().findField()->setText(QStringLiteral("section"));
    for (MacroTree* tree : {w.leftPane().tree(), w.rightPane().tree()}) {
        QStringList names;
        for (int i = 0; i < tree->rowCount(); ++i) {
            const MacroItem item = tree->rows().itemAt(i);
            const bool matches =
                item.name.contains(QStringLiteral("section"), Qt::CaseInsensitive) ||
                (!item.isFolder && item.content.contains(QStringLiteral("section"), Qt::CaseInsensitive));
            const bool leads = tree->treeRow(i).isOpen;
            EXPECT_TRUE(matches || leads) << tree->rowText(i).toStdString();
            names << item.name;
        }
        for (const char* name : {"section", "subsection", "subsubsection"})
            EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
    }
    for (int side : {1, 2})
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[1-9]\\d* of \\d+ macros$"))
                        .match(w.filters().countLabel(side)->text())
                        .hasMatch())
            << w.filters().countLabel(side)->text().toStdString();
}
