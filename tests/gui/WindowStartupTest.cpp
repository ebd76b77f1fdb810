#include "WindowHarness.h"

#include "app/Module1.h"
#include "browser/plistBrowser.h"
#include "support/PlistReference.h"
#include "ui/Window1.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace
{

int topLevelCount(const QString& path)
{
    const auto root = PlistReference::read(path);
    return root ? PlistReference::count(*root).topLevel : -1;
}

struct StartCase {
    const char* title;
    bool plister;
    bool bundle;
    const char* label;
    bool leftContentEditable;
    int rightRows;
};

const StartCase startCases[] = {
    {"PlisterAndBundle", true, true, "Content--editable", true, 2},
    {"PlisterNoBundle", true, false, "Content--editable", true, 0},
    {"NoPlisterBundle", false, true, "Content", false, 2},
    {"NoPlisterNoBundle", false, false, "Content", false, 0},
};

class WindowStartup : public ::testing::TestWithParam<StartCase>
{
};

} // namespace

TEST_P(WindowStartup, StateFieldsAndBrowsersAfterFirstActivation)
{
    const StartCase& c = GetParam();
    WindowHarness h(WindowHarness::Options{c.plister, false, c.bundle, true});
    Window1& w = *h.window;

    EXPECT_TRUE(w.activated);
    EXPECT_FALSE(w.ignore);
    EXPECT_FALSE(w.source_changed);
    EXPECT_EQ(w.separator, QStringLiteral("============="));
    EXPECT_EQ(w.cfile, QStringLiteral("Macros_latex"));

    EXPECT_EQ(w.StaticText4->text(), QString::fromLatin1(c.label));
    EXPECT_EQ(w.TextArea1->isReadOnly(), !c.leftContentEditable);
    EXPECT_TRUE(w.TextField1->isReadOnly());
    EXPECT_EQ(w.PushButton7->isHidden(), !c.plister);
    // The right side stays read-only until a source is picked.
    EXPECT_TRUE(w.TextField2->isReadOnly());
    EXPECT_TRUE(w.TextArea2->isReadOnly());
    EXPECT_EQ(w.StaticText6->text(), QStringLiteral("Content"));

    // The source path names the bundle's file whether or not it is there, and a missing one is no error.
    const QString bundleFile = h.bundleFolder() + QStringLiteral("/Macros_latex.plist");
    EXPECT_EQ(w.StaticText10->text(), FileRef(bundleFile).shellPath());
    EXPECT_EQ(FileRef::fromShellPath(w.StaticText10->text()).path(), bundleFile);
    EXPECT_EQ(w.Listbox2->rowCount(), c.rightRows);
    EXPECT_TRUE(h.sandbox.dialogs.messages.isEmpty())
        << h.sandbox.dialogs.messages.join(QLatin1Char('|')).toStdString();

    EXPECT_EQ(w.Listbox1->rowCount(),
              topLevelCount(h.macrosFolder() + QStringLiteral("/Macros_LaTeX.plist")));
    const QStringList sources{QStringLiteral("TeXShop bundle"), QStringLiteral("'New' in TeXShop"),
                              QStringLiteral("TeXShop Macros"), QStringLiteral("Empty plist"),
                              QStringLiteral("Other plist")};
    QStringList rows;
    for (int i = 0; i < w.PopupMenu1->count(); ++i)
        rows << w.PopupMenu1->itemText(i);
    EXPECT_EQ(rows, sources);
    EXPECT_EQ(w.PopupMenu1->currentIndex(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowStartup, ::testing::ValuesIn(startCases),
                         [](const auto& info) { return std::string(info.param.title); });

TEST(WindowStartupChooser, ListsInstalledFilesInOrderAndSelectsLatexWhateverItsCase)
{
    struct Case {
        QStringList files;
        int selected;
        const char* cfile;
    };
    const Case cases[] = {
        {{"Macros_Alpha", "Macros_LaTeX", "Macros_Zeta"}, 1, "Macros_latex"},
        {{"Macros_Alpha", "Macros_latex"}, 1, "Macros_latex"},
        {{"Macros_LaTeX_x", "Macros_Beta", "Macros_LATEX"}, 1, "Macros_latex"},
        // Without a LaTeX set the left side works on the first file, the one the chooser shows.
        {{"Macros_Beta", "Macros_Context"}, 0, "Macros_Beta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files.join(QLatin1Char(',')).toStdString());
        QMap<QString, QByteArray> installed;
        for (int i = 0; i < c.files.size(); ++i) {
            QStringList items;
            for (int k = 0; k <= i; ++k)
                items << WindowHarness::macro(c.files.at(i) + QString::number(k));
            installed.insert(c.files.at(i) + QStringLiteral(".plist"), WindowHarness::plist(items));
        }
        WindowHarness h(WindowHarness::Options(), installed);
        Window1& w = *h.window;
        QStringList rows;
        for (int i = 0; i < w.PopupMenu2->count(); ++i)
            rows << w.PopupMenu2->itemText(i);
        EXPECT_EQ(rows, Module1::macroslst);
        QStringList sorted = c.files;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(rows, sorted);
        EXPECT_EQ(w.PopupMenu2->currentIndex(), c.selected);
        EXPECT_EQ(w.cfile, QString::fromLatin1(c.cfile));
        // The left browser shows the file the chooser shows (each file has a different item count).
        const QString shown = w.PopupMenu2->currentText();
        EXPECT_EQ(w.Listbox1->rowCount(), c.files.indexOf(shown) + 1);
        EXPECT_EQ(w.Listbox1->plfile.name(), shown + QStringLiteral(".plist"));
    }
}

TEST(WindowStartupActivation, LaterActivationsReloadNothing)
{
    WindowHarness h;
    Window1& w = *h.window;
    const QString installed = h.macrosFolder() + QStringLiteral("/Macros_LaTeX.plist");
    const QByteArray backup =
        TestSandbox::readFile(h.macrosFolder() + QStringLiteral("/Macros_latex_orig.plist"));
    const int leftRows = w.Listbox1->rowCount();
    const int rightRows = w.Listbox2->rowCount();
    ASSERT_GT(leftRows, 1);

    TestSandbox::writeFile(installed, WindowHarness::plist({WindowHarness::macro(QStringLiteral("Only"))}));
    TestSandbox::writeFile(h.bundleFolder() + QStringLiteral("/Macros_latex.plist"),
                           WindowHarness::plist({}));
    w.Event_Activate();
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&w, &activate);
    QCoreApplication::processEvents();

    EXPECT_EQ(w.PopupMenu1->count(), 5);
    EXPECT_EQ(w.Listbox1->rowCount(), leftRows);
    EXPECT_EQ(w.Listbox2->rowCount(), rightRows);
    EXPECT_EQ(TestSandbox::readFile(h.macrosFolder() + QStringLiteral("/Macros_latex_orig.plist")), backup);
}

TEST(WindowStartupActivation, BeforeActivationProgramChangesRunNoHandlerWork)
{
    WindowHarness h(WindowHarness::Options{true, true, true, false});
    Window1& w = *h.window;
    ASSERT_FALSE(w.activated);
    EXPECT_TRUE(w.ignore);
    EXPECT_EQ(w.PopupMenu1->count(), 0);

    w.TextField1->setText(QStringLiteral("Same"));
    w.TextArea1->setPlainText(QStringLiteral("typed"));
    w.TextField2->setText(QStringLiteral("Other"));
    w.TextArea2->setPlainText(QStringLiteral("typed"));
    w.PopupMenu2->setCurrentIndex(w.PopupMenu2->findText(QStringLiteral("Macros_Context")));

    EXPECT_TRUE(w.PushButton5->isHidden());
    EXPECT_TRUE(w.PushButton6->isHidden());
    EXPECT_FALSE(w.source_changed);
    EXPECT_EQ(w.cfile, QStringLiteral("Macros_latex"));
    EXPECT_EQ(w.Listbox1->rowCount(), 0);
    EXPECT_TRUE(w.Listbox1->plfile.isNull());
    EXPECT_EQ(w.TextField1->text(), QStringLiteral("Same"));
}
