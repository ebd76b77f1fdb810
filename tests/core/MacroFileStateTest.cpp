#include "model/MacroFileState.h"

#include "support/TestSandbox.h"

#include <QCryptographicHash>
#include <QDir>

#include <gtest/gtest.h>

namespace
{

TEST(MacroFileStateTest, ComparesByBytesAndExistence)
{
    const MacroFileState a = MacroFileState::ofBytes("<plist/>");
    EXPECT_EQ(a, MacroFileState::ofBytes("<plist/>"));
    EXPECT_NE(a, MacroFileState::ofBytes("<plist/> "));
    EXPECT_EQ(a.sha256(),
              QString::fromLatin1(QCryptographicHash::hash("<plist/>", QCryptographicHash::Sha256).toHex()));
    EXPECT_EQ(a.size(), 8);
    // An empty file is not a missing one, and an unknown state matches nothing, not even itself.
    EXPECT_NE(MacroFileState::ofBytes({}), MacroFileState::missing());
    EXPECT_EQ(MacroFileState::missing(), MacroFileState::missing());
    EXPECT_NE(MacroFileState(), MacroFileState());
    EXPECT_FALSE(MacroFileState().isKnown());
}

TEST(MacroFileStateTest, ReadsTheFileAsItIsNow)
{
    TestSandbox sandbox;
    const QString path = TestSandbox::writeFile(sandbox.root() + QStringLiteral("/m.plist"), "one");
    EXPECT_EQ(MacroFileState::read(path), MacroFileState::ofBytes("one"));
    TestSandbox::writeFile(path, "two");
    EXPECT_EQ(MacroFileState::read(path), MacroFileState::ofBytes("two"));
    EXPECT_EQ(MacroFileState::read(sandbox.root() + QStringLiteral("/none.plist")),
              MacroFileState::missing());

    // A folder in the file's place cannot be read: the state is unknown and says why.
    QDir(sandbox.root()).mkdir(QStringLiteral("folder.plist"));
    QString error;
    EXPECT_FALSE(MacroFileState::read(sandbox.root() + QStringLiteral("/folder.plist"), &error).isKnown());
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
