#include "app/PlisterDownload.h"
#include "app/Startup.h"
#include "editing/EditOperations.h"
#include "model/MacroFileState.h"
#include "platform/FileRef.h"

#include "support/PlistReference.h"
#include "support/QtPrinters.h"
#include "support/TestSandbox.h"

#include <QFile>

#include <gtest/gtest.h>

// Out of the box the installer points at the plister archive this build made, with its digest:
// answering Yes at the first start installs a working plister through the installer's own steps.
TEST(DefaultPlisterArchive, FirstStartInstallsAWorkingPlister)
{
    TestSandbox sandbox;
    const PlisterDownload download = PlisterDownload::builtIn();
    ASSERT_TRUE(download.url.startsWith(QStringLiteral("file://"))) << download.url.toStdString();
    ASSERT_EQ(download.digest.size(), 64);
    const QString file = sandbox.macrosFolder() + QStringLiteral("/Macros_LaTeX.plist");
    ASSERT_TRUE(QFile::copy(TestSandbox::sample(QStringLiteral("installed/Macros_LaTeX.plist")), file));
    // Making the copy owner-writable lets plister replace it during the save below.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);

    // Queues a single Yes; the test then expects exactly one question and no messages.
    sandbox.dialogs.yesNoAnswers << true;
    const std::optional<AppContext> context = Startup::run(download, sandbox.folders(), sandbox.runner);
    ASSERT_TRUE(context);
    EXPECT_EQ(sandbox.dialogs.questions,
              QStringList{QStringLiteral("Program plister not found. Download and install?")});
    EXPECT_TRUE(sandbox.dialogs.messages.isEmpty()) << sandbox.dialogs.messages.join('|').toStdString();
    ASSERT_TRUE(context->plister.isInstalled());
    EXPECT_EQ(context->plister.path(),
              sandbox.folders().applicationData() + QStringLiteral("/Branwick/plister"));

    // The new content holds $, & and double quotes, and the plist read back must contain them
    // unchanged.
    const EditResult result = EditOperations(context->plister, sandbox.folders().temporary())
                                  .saveItem(FileRef(file), MacroFileState::read(file), QStringLiteral("0"),
                                            QStringLiteral("$x$ & \"y\""), QStringLiteral("Renamed"));
    EXPECT_TRUE(result.ok()) << result.errors.join('|').toStdString();
    const auto root = PlistReference::read(file);
    ASSERT_TRUE(root);
    const PlistReference::Value* top = root->find(QStringLiteral("submenu"));
    ASSERT_TRUE(top && !top->items.isEmpty());
    const PlistReference::Value& first = top->items.at(0);
    ASSERT_TRUE(first.find(QStringLiteral("name")) && first.find(QStringLiteral("content")));
    EXPECT_EQ(first.find(QStringLiteral("name"))->text, QStringLiteral("Renamed"));
    EXPECT_EQ(first.find(QStringLiteral("content"))->text, QStringLiteral("$x$ & \"y\""));
}
