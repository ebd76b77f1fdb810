#include "model/MacroDocument.h"
#include "model/MacroItem.h"
#include "model/MacroPlistCheck.h"

#include "support/EncodedMacroFile.h"

#include <gtest/gtest.h>

namespace
{

// The table plister is held to as well (PlisterEncodingTest): Branwick shows exactly the files plister edits,
// as the same text, and refuses the others for the same reason. Each way Branwick reads a file takes part:
// the check every write passes, the checked load, and the tree a side shows (loadBytes, takeBytes).
class BranwickEncodingTest : public ::testing::TestWithParam<EncodedMacroFile>
{
};

TEST_P(BranwickEncodingTest, ReadsTheSameTextAsPlisterOrRefuses)
{
    const EncodedMacroFile& encoded = GetParam();
    const std::string bytes = encoded.bytes.toStdString();

    const MacroPlistCheck::Result check = MacroPlistCheck::checkFile(bytes);
    MacroDocument checked;
    MacroDocument loaded;
    MacroDocument taken;
    QString checkedWhy;
    QString loadedWhy;
    QString takenWhy;
    std::string takenBytes = bytes;
    const bool checkedRead = checked.loadCheckedBytes(bytes, &checkedWhy);
    const bool loadedRead = loaded.loadBytes(bytes, &loadedWhy);
    const bool takenRead = taken.takeBytes(takenBytes, &takenWhy);

    if (encoded.refusal) {
        const QString refusal = QString::fromUtf8(encoded.refusal);
        EXPECT_FALSE(check);
        EXPECT_NE(check.reason.find(encoded.refusal), std::string::npos) << check.message();
        EXPECT_FALSE(checkedRead);
        EXPECT_TRUE(checkedWhy.contains(refusal)) << checkedWhy.toStdString();
        EXPECT_FALSE(loadedRead);
        EXPECT_TRUE(loadedWhy.contains(refusal)) << loadedWhy.toStdString();
        EXPECT_FALSE(takenRead);
        EXPECT_TRUE(takenWhy.contains(refusal)) << takenWhy.toStdString();
        return;
    }
    EXPECT_TRUE(check) << check.message();
    ASSERT_TRUE(checkedRead) << checkedWhy.toStdString();
    ASSERT_TRUE(loadedRead) << loadedWhy.toStdString();
    ASSERT_TRUE(takenRead) << takenWhy.toStdString();
    for (const MacroDocument* document : {&checked, &loaded, &taken})
        EXPECT_EQ(MacroItem(document->rootNode().first_child()).name, encoded.itemName);
}

INSTANTIATE_TEST_SUITE_P(Table, BranwickEncodingTest, ::testing::ValuesIn(EncodedMacroFile::table()),
                         [](const auto& info) { return EncodedMacroFile::label(info.param); });

} // namespace
