#include "TreeGestures.h"
#include "WindowHarness.h"

#include "browser/MacroTree.h"
#include "editing/UndoHistory.h"
#include "ui/MainWindow.h"
#include "ui/SidePane.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace
{

// The harness's TeXShop.app holds Macros_latex.plist: "Bundle macro", then the submenu "Bundle menu".
class ReadOnlyBundle : public TreeGestures
{
protected:
    void SetUp() override
    {
        h = std::make_unique<WindowHarness>(WindowHarness::Options(), WindowHarness::smallInstalled());
        w = h->window.get();
        QFile::remove(h->plisterPath());
        ASSERT_TRUE(QFile::copy(QStringLiteral(BRANWICK_PLISTER_TOOL), h->plisterPath()));
        bundleFile = h->bundleFolder() + QStringLiteral("/Macros_latex.plist");
        before = TestSandbox::readFile(bundleFile);
    }

    // The right side's controls offer no change of its file.
    void expectNothingOffered()
    {
        SidePane& right = w->rightPane();
        right.tree()->setSelectionIndex(0);
        EXPECT_FALSE(right.canChangeFile());
        EXPECT_TRUE(right.deleteButton()->isHidden());
        EXPECT_TRUE(right.createButton()->isHidden());
        EXPECT_TRUE(right.saveButton()->isHidden());
        EXPECT_TRUE(right.contentField()->isReadOnly());
        EXPECT_TRUE(right.nameField()->isReadOnly());
        EXPECT_EQ(right.contentLabel()->text(), QStringLiteral("Content"));
    }

    QString refusal() const
    {
        return bundleFile +
               QStringLiteral(" belongs to the TeXShop application and is not changed. To collect "
                              "macros in a new file, choose \u201CEmpty plist\u201D first.");
    }

    std::unique_ptr<WindowHarness> h;
    MainWindow* w = nullptr;
    QString bundleFile;
    QByteArray before;
};

} // namespace

TEST_F(ReadOnlyBundle, AtStartTheBundleFileIsShownAndNothingOffersToChangeIt)
{
    ASSERT_EQ(w->rightPane().tree()->file().path(), bundleFile);
    ASSERT_EQ(w->rightPane().tree()->rowText(0), QStringLiteral("Bundle macro"));
    expectNothingOffered();
    // The left side's installed file is the user's: there everything is offered.
    w->leftPane().tree()->setSelectionIndex(0);
    EXPECT_TRUE(w->leftPane().canChangeFile());
    EXPECT_FALSE(w->leftPane().deleteButton()->isHidden());
    EXPECT_FALSE(w->leftPane().createButton()->isHidden());
}

TEST_F(ReadOnlyBundle, ChosenAgainOrThroughALinkItStaysUnchangeable)
{
    WindowHarness::pick(w->sourceChooser(), 3); // "Empty plist"
    WindowHarness::pick(w->sourceChooser(), 0); // "TeXShop bundle"
    ASSERT_EQ(w->rightPane().tree()->file().path(), bundleFile);
    expectNothingOffered();

    const QString link = h->path(QStringLiteral("Documents/Bundle.plist"));
    QDir().mkpath(QFileInfo(link).path());
    ASSERT_TRUE(QFile::link(bundleFile, link));
    h->sandbox.dialogs.openAnswers << link;
    WindowHarness::pick(w->sourceChooser(), 4); // "Other plist"
    ASSERT_EQ(w->rightPane().tree()->file().path(), link);
    expectNothingOffered();
}

TEST_F(ReadOnlyBundle, ADropOnItSaysWhyAndWritesNothing)
{
    select(w->leftPane().tree(), {0});
    dragAndDrop(w->leftPane().tree(), w->rightPane().tree());
    EXPECT_EQ(h->sandbox.dialogs.messages, QStringList{refusal()});
    EXPECT_EQ(TestSandbox::readFile(bundleFile), before);
    EXPECT_EQ(w->rightPane().tree()->rowCount(), 2);
    EXPECT_EQ(w->history().count(), 0);
}

TEST_F(ReadOnlyBundle, DeleteSaveAndRearrangeReachedAnywayChangeNothing)
{
    MacroTree* tree = w->rightPane().tree();
    const int runs = static_cast<int>(h->sandbox.runner.calls.size());

    tree->setSelectionIndex(0);
    w->rightPane().onDeleteClicked();
    EXPECT_EQ(h->sandbox.dialogs.messages, QStringList{refusal()});

    h->sandbox.dialogs.messages.clear();
    w->rightPane().contentField()->setPlainText(QStringLiteral("typed"));
    w->rightPane().onSaveClicked();
    EXPECT_EQ(h->sandbox.dialogs.messages, QStringList{refusal()});
    EXPECT_EQ(w->rightPane().contentField()->toPlainText(), QStringLiteral("typed"));

    h->sandbox.dialogs.messages.clear();
    select(tree, {0});
    emit tree->rearrangeRequested(2);
    EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty()) << h->sandbox.dialogs.messages.join('|').toStdString();

    EXPECT_EQ(TestSandbox::readFile(bundleFile), before);
    EXPECT_EQ(static_cast<int>(h->sandbox.runner.calls.size()), runs);
    EXPECT_EQ(tree->rowText(0), QStringLiteral("Bundle macro"));
}
