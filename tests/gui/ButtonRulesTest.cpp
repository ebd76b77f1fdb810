#include "LockedFile.h"
#include "WindowHarness.h"

#include "browser/plistBrowser.h"
#include "ui/Window1.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <optional>

namespace
{

using Options = WindowHarness::Options;

QString bundleFile(const WindowHarness& h)
{
    return h.bundleFolder() + QStringLiteral("/Macros_latex.plist");
}

} // namespace

TEST(ButtonRules, CompareNeedsADiffViewerAndEqualNonEmptyNames)
{
    const struct {
        bool bbedit;
        const char* left;
        const char* right;
        bool shown;
    } cases[] = {
        {true, "Same", "Same", true}, {true, "Same", "same", false}, {true, "", "", false},
        {true, "Same", "", false},    {true, "", "Same", false},     {false, "Same", "Same", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bbedit << " '" << c.left << "' '" << c.right << "'");
        WindowHarness h(Options{true, c.bbedit, true, true});
        Window1& w = *h.window;
        w.TextField1->setText(QString::fromLatin1(c.left));
        w.TextField2->setText(QString::fromLatin1(c.right));
        EXPECT_EQ(!w.PushButton2->isHidden(), c.shown);
        // Either field's change judges again.
        w.TextField1->setText(QStringLiteral("x"));
        EXPECT_TRUE(w.PushButton2->isHidden());
    }
}

TEST(ButtonRules, RightDeleteAndCreateFollowPlisterWritePermissionAndSelection)
{
    const struct {
        bool plister;
        bool locked;
        bool createShown;
        bool deleteWhenSelected;
    } cases[] = {
        {true, false, true, true},
        {true, true, false, false},
        {false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "plister " << c.plister << " locked " << c.locked);
        WindowHarness h(Options{c.plister, false, true, false});
        std::optional<LockedFile> lock;
        if (c.locked) {
            lock.emplace(bundleFile(h));
            if (!lock->locked())
                GTEST_SKIP() << lock->reason().toStdString();
        }
        Window1& w = *h.window;
        w.Event_Activate();
        EXPECT_EQ(!w.PushButton8->isHidden(), c.createShown);
        EXPECT_TRUE(w.PushButton3->isHidden());
        w.Listbox2->setSelectionIndex(0);
        EXPECT_EQ(!w.PushButton3->isHidden(), c.deleteWhenSelected);
        w.Listbox2->setSelectionIndex(-1);
        EXPECT_TRUE(w.PushButton3->isHidden());

        // An emptied source path hides Delete and leaves Create as it was.
        w.Listbox2->setSelectionIndex(0);
        w.StaticText10->setText(QString());
        EXPECT_TRUE(w.PushButton3->isHidden());
        EXPECT_EQ(!w.PushButton8->isHidden(), c.createShown);
    }
}

TEST(ButtonRules, RightSaveIsJudgedOnlyWithASourcePath)
{
    WindowHarness h;
    Window1& w = *h.window;
    const QString path = w.StaticText10->text();
    w.StaticText10->setText(QString());
    w.TextArea2->setPlainText(QStringLiteral("typed"));
    EXPECT_TRUE(w.PushButton6->isHidden());
    EXPECT_TRUE(w.source_changed);

    // The next change, with a writeable file named, shows Save and settles the flag.
    w.StaticText10->setText(path);
    w.TextField2->setText(QStringLiteral("typed name"));
    EXPECT_FALSE(w.PushButton6->isHidden());
    EXPECT_FALSE(w.source_changed);
}

TEST(ButtonRules, RightSaveStaysHiddenForAFileThatCannotBeWritten)
{
    const struct {
        bool plister;
        bool locked;
        bool missing;
        bool shown;
    } cases[] = {
        {true, false, false, true},
        {false, false, false, false},
        {true, true, false, false},
        {true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "plister " << c.plister << " locked " << c.locked << " missing " << c.missing);
        WindowHarness h(Options{c.plister, false, true, true});
        std::optional<LockedFile> lock;
        if (c.locked) {
            lock.emplace(bundleFile(h));
            if (!lock->locked())
                GTEST_SKIP() << lock->reason().toStdString();
        }
        if (c.missing)
            QFile::remove(bundleFile(h));
        Window1& w = *h.window;
        w.TextArea2->setPlainText(QStringLiteral("typed"));
        EXPECT_EQ(!w.PushButton6->isHidden(), c.shown);
        EXPECT_FALSE(w.source_changed);
    }
}

TEST(ButtonRules, LeftDeleteFollowsPlisterAndSelectionOnly)
{
    for (bool plister : {true, false}) {
        SCOPED_TRACE(plister);
        WindowHarness h(Options{plister, false, true, true});
        LockedFile lock(h.macrosFolder() + QStringLiteral("/Macros_LaTeX.plist"));
        if (!lock.locked())
            GTEST_SKIP() << lock.reason().toStdString();
        Window1& w = *h.window;
        w.Listbox1->setSelectionIndex(2);
        EXPECT_EQ(!w.PushButton4->isHidden(), plister);
        w.Listbox1->setSelectionIndex(-1);
        EXPECT_TRUE(w.PushButton4->isHidden());
    }
}

TEST(ButtonRules, ClearingAFilledLeftFieldShowsLeftSaveWithPlister)
{
    for (bool plister : {true, false}) {
        for (bool clearName : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "plister " << plister << " name " << clearName);
            WindowHarness h(Options{plister, false, true, true});
            Window1& w = *h.window;
            int row = 0;
            while (row < w.Listbox1->rowCount() &&
                   w.Listbox1->xdict.value(w.Listbox1->rowTag(row).path).content.isEmpty())
                ++row;
            w.Listbox1->click(row, 1);
            ASSERT_FALSE(w.TextArea1->toPlainText().isEmpty());
            EXPECT_TRUE(w.PushButton5->isHidden());
            if (clearName)
                w.TextField1->clear();
            else
                w.TextArea1->clear();
            EXPECT_EQ(!w.PushButton5->isHidden(), plister);
        }
    }
}
