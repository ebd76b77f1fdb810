/*
 * Checks how FileChange snapshots one file and puts it back. In the manual flow, begin records the
 * file's bytes and mode, the caller changes the file, and finish records the result; restore then
 * brings back the earlier state, using the sandbox's temporary folder. runAll wraps a list of
 * steps in the same snapshot and stops at the first failing step, rolling the file back and adding
 * a note to the step's message. When the file cannot be written back, it keeps the earlier bytes
 * in a rescue copy and reports its path. State::writeTo accepts only bytes that pass the macro
 * plist check, while putBackTo writes whatever was there before.
 */
#include "editing/FileChange.h"

#include "gui/LockedFile.h"
#include "model/MacroPlistCheck.h"
#include "support/FileBytes.h"
#include "support/QtPrinters.h"
#include "support/TestSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include <gtest/gtest.h>

namespace
{

using Result = FileChange::Result;

// Bytes most tests start from; the Changed case appends a comment line to them to make a different
// after-state.
const QByteArray original =
    QByteArrayLiteral("<plist>\n<dict>\n<key>name</key><string>a</string>\n</dict>\n</plist>\n");

// What undo and redo may write: a file that passes the macro plist check.
const QByteArray macroFile =
    QByteArrayLiteral("<plist version=\"1.0\">\n<dict>\n<key>content</key>\n<array>\n"
                      "<dict><key>name</key><string>a</string></dict>\n</array>\n"
                      "</dict>\n</plist>\n");
// One that another program broke: a bare & in a name.
const QByteArray broken = QByteArray(macroFile).replace("<string>a</string>", "<string>a & b</string>");

// A step that puts bytes into the file, as one plister command would.
FileChange::Step writing(const QString& path, const FileBytes::Bytes& bytes)
{
    // Captures path and bytes by value so the step stays usable after writing returns, and always
    // reports success whatever the bytes are.
    return [path, bytes] {
        FileBytes::put(path, bytes);
        return Result::success();
    };
}

// Leaves the file untouched and only fails; runAll puts this message first in its own message,
// followed by a newline.
FileChange::Step failing(const QString& message)
{
    return [message] { return Result::failure(message); };
}

// An empty optional in before or after means there is no file, while an empty QByteArray means an
// existing empty file, which is what the EmptiedFile case tells apart from Deleted.
struct ChangeCase {
    const char* name;
    FileBytes::Bytes before;
    FileBytes::Bytes after;
};

// Lets gtest name a failing case by its label instead of dumping the bytes.
void PrintTo(const ChangeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each test gets a fresh sandbox; sandbox is declared before path because path's initializer calls
// it and members initialise in declaration order.
class FileChangeKinds : public ::testing::TestWithParam<ChangeCase>
{
protected:
    TestSandbox sandbox;
    QString path = sandbox.macrosFolder() + QStringLiteral("/Macros_Test.plist");
};

TEST_P(FileChangeKinds, RestorePutsBackTheExactBytesAndMode)
{
    const ChangeCase& c = GetParam();
    FileBytes::put(path, c.before);
    // A mode other than the default is set so the later check proves restore brings back the mode
    // as well as the bytes; with no file there is no mode to set.
    if (c.before) {
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }

    // begin takes the before snapshot and finish takes the after snapshot; whatever happens to the
    // file between them is the change under test.
    FileChange change;
    ASSERT_TRUE(change.begin(path));
    FileBytes::put(path, c.after);
    ASSERT_TRUE(change.finish());
    EXPECT_TRUE(change.changed());
    EXPECT_EQ(change.before().exists, c.before.has_value());
    EXPECT_EQ(change.after().exists, c.after.has_value());
    EXPECT_EQ(change.after().bytes, c.after.value_or(QByteArray()));

    // The temporary folder is where a rescue copy would go if the file could not be written back.
    const Result restored = change.restore(sandbox.folders().temporary());
    ASSERT_TRUE(restored) << restored.message.toStdString();
    // For the Created case, restoring means removing the file again.
    ASSERT_EQ(QFileInfo::exists(path), c.before.has_value());
    if (c.before) {
        EXPECT_EQ(TestSandbox::readFile(path), *c.before);
        EXPECT_EQ(FileBytes::mode(path), 0600u);
    }
}

// Four kinds of change: the bytes change, the file appears, the file disappears, or it is emptied
// but still exists.
INSTANTIATE_TEST_SUITE_P(FileChange, FileChangeKinds,
                         ::testing::Values(ChangeCase{"Changed", original,
                                                      original + QByteArrayLiteral("<!-- more -->\n")},
                                           ChangeCase{"Created", std::nullopt, original},
                                           ChangeCase{"Deleted", original, std::nullopt},
                                           ChangeCase{"EmptiedFile", original, QByteArray()}),
                         [](const auto& info) { return std::string(info.param.name); });

class FileChangeRun : public ::testing::Test
{
protected:
    TestSandbox sandbox;
    QString path = sandbox.macrosFolder() + QStringLiteral("/Macros_Test.plist");
};

// runAll runs every step but leaves the change unfinished, so the caller must call finish before
// after() holds the last step's bytes.
TEST_F(FileChangeRun, AllStepsSucceedingLeaveTheLastStepsBytesAndAChangeThatFinishesOnRequest)
{
    FileBytes::put(path, original);
    FileChange change;
    const Result run = change.runAll(
        path, {writing(path, QByteArrayLiteral("one")), writing(path, QByteArrayLiteral("two"))},
        sandbox.folders().temporary());
    ASSERT_TRUE(run) << run.message.toStdString();
    EXPECT_FALSE(change.finished());
    ASSERT_TRUE(change.finish());
    EXPECT_TRUE(change.changed());
    EXPECT_EQ(change.before().bytes, original);
    EXPECT_EQ(change.after().bytes, QByteArrayLiteral("two"));
    EXPECT_EQ(TestSandbox::readFile(path), QByteArrayLiteral("two"));
}

// The second step fails, so the third must never run, and the first step's write must be undone.
TEST_F(FileChangeRun, AFailingStepPutsTheFileBackAndStopsTheSequence)
{
    FileBytes::put(path, original);
    bool laterStepRan = false;
    FileChange change;
    const Result run = change.runAll(path,
                                     {writing(path, QByteArrayLiteral("half done")),
                                      failing(QStringLiteral("Error executing: plister insert")),
                                      [&] {
                                          laterStepRan = true;
                                          return Result::success();
                                      }},
                                     sandbox.folders().temporary());
    EXPECT_FALSE(run);
    EXPECT_FALSE(laterStepRan);
    EXPECT_FALSE(change.finished());
    EXPECT_TRUE(run.message.startsWith(QStringLiteral("Error executing: plister insert\n")))
        << run.message.toStdString();
    EXPECT_TRUE(run.message.contains(QStringLiteral("Nothing was changed"))) << run.message.toStdString();
    // The rollback succeeded, so no rescue copy was needed.
    EXPECT_TRUE(run.rescuePath.isEmpty());
    EXPECT_EQ(TestSandbox::readFile(path), original);
}

// With no file at the start, undoing the first step's write means deleting the file it created.
TEST_F(FileChangeRun, AFailingStepAfterTheFileWasCreatedRemovesIt)
{
    FileChange change;
    const Result run = change.runAll(path, {writing(path, original), failing(QStringLiteral("no"))},
                                     sandbox.folders().temporary());
    EXPECT_FALSE(run);
    EXPECT_FALSE(QFileInfo::exists(path));
}

// Putting back what was there never leaves the file worse than before, so a rollback restores a file that
// was already broken as it was, while a state written anew must pass the check.
TEST_F(FileChangeRun, ARollbackPutsBackAFileThatWasBrokenBefore)
{
    // Guards the premise: if broken passed the check, this test would prove nothing about putting
    // back invalid bytes.
    ASSERT_FALSE(MacroPlistCheck::checkFile(broken.toStdString()));
    FileBytes::put(path, broken);
    FileChange change;
    const Result run = change.runAll(path, {writing(path, macroFile), failing(QStringLiteral("no"))},
                                     sandbox.folders().temporary());
    EXPECT_FALSE(run);
    EXPECT_TRUE(run.message.contains(QStringLiteral("is as it was"))) << run.message.toStdString();
    EXPECT_EQ(TestSandbox::readFile(path), broken);
}

// The loop runs once over an existing file and once over a missing one, so a refused write is seen
// both to keep old bytes and to create nothing.
TEST_F(FileChangeRun, WriteToReplacesOrCreatesAFileOnlyByAMacroPlist)
{
    const FileChange::State valid{true, macroFile, 0600};
    const FileChange::State invalid{true, broken, 0600};
    const QString created = sandbox.macrosFolder() + QStringLiteral("/Macros_New.plist");
    for (const QString& target : {path, created}) {
        SCOPED_TRACE(target.toStdString());
        const FileBytes::Bytes before = target == path ? FileBytes::Bytes(original) : std::nullopt;
        FileBytes::put(target, before);
        const Result refused = invalid.writeTo(target);
        EXPECT_FALSE(refused);
        // The message names the target and the offset of the bare ampersand, taken from broken
        // itself, so the expected text follows the fixture's bytes.
        EXPECT_EQ(refused.message,
                  QStringLiteral("the bytes to be written to ") + target +
                      QStringLiteral(" are not a valid macro plist (a bare & (write &amp;) at "
                                     "byte ") +
                      QString::number(broken.indexOf('&')) + QLatin1Char(')'));
        // The refusal happens before anything is written, so the target keeps its earlier content
        // or stays missing.
        EXPECT_EQ(FileBytes::at(target), before);

        const Result written = valid.writeTo(target);
        ASSERT_TRUE(written) << written.message.toStdString();
        EXPECT_EQ(FileBytes::at(target), macroFile);
        // putBackTo skips the check, which lets a rollback restore a file that was already
        // invalid.
        const Result putBack = invalid.putBackTo(target);
        ASSERT_TRUE(putBack) << putBack.message.toStdString();
        EXPECT_EQ(FileBytes::at(target), broken);
    }
}

// The snapshot is sized by the file's stated size; a file stating none (as /proc's do) is still read whole.
TEST(FileChangeState, ReadsAFileWhoseSizeIsNotStated)
{
    // Files under /proc are the example of a file stating no size; systems without /proc cannot
    // run the test.
    if (!QFileInfo::exists(QStringLiteral("/proc/self/status")))
        GTEST_SKIP() << "no /proc here";
    FileChange::State state;
    ASSERT_TRUE(FileChange::State::read(QStringLiteral("/proc/self/status"), state));
    EXPECT_TRUE(state.exists);
    EXPECT_TRUE(state.bytes.startsWith("Name:")) << state.bytes.constData();
    EXPECT_TRUE(state.bytes.endsWith('\n'));
}

// runAll must fail while taking the first snapshot, so no step runs and the message names the
// unreadable path.
TEST_F(FileChangeRun, AnUnreadableFileStopsBeforeTheFirstStep)
{
    QDir().mkpath(path); // a folder where the file should be cannot be read as one
    bool stepRan = false;
    FileChange change;
    const Result run = change.runAll(path, {[&] {
                                         stepRan = true;
                                         return Result::success();
                                     }},
                                     sandbox.folders().temporary());
    EXPECT_FALSE(run);
    EXPECT_FALSE(stepRan);
    EXPECT_TRUE(run.message.contains(path)) << run.message.toStdString();
}

// Where the earlier bytes go when the file itself cannot be put back: a locked file leaves its folder
// free, a locked folder leaves only the temporary folder.
struct RescueCase {
    const char* name;
    // True locks the file's folder, false locks only the file.
    bool lockFolder;
};

void PrintTo(const RescueCase& c, std::ostream* os)
{
    *os << c.name;
}

// folder is declared before path because path is built from it.
class FileChangeRescue : public ::testing::TestWithParam<RescueCase>
{
protected:
    TestSandbox sandbox;
    QString folder = sandbox.macrosFolder();
    QString path = folder + QStringLiteral("/Macros_Test.plist");
};

TEST_P(FileChangeRescue, UnrestorableFileKeepsItsEarlierBytesInANamedCopy)
{
    FileBytes::put(path, original);
    // Held in an optional so the lock can be taken inside the failing step, after the first step
    // has already written.
    std::optional<LockedFile> lock;
    FileChange change;
    const Result run = change.runAll(path,
                                     {writing(path, QByteArrayLiteral("half done")),
                                      [&] {
                                          // The file becomes unwritable before the sequence fails.
                                          lock.emplace(GetParam().lockFolder ? folder : path);
                                          return Result::failure(QStringLiteral("step failed"));
                                      }},
                                     sandbox.folders().temporary());
    ASSERT_TRUE(lock.has_value());
    // LockedFile reports whether it managed to lock; where it could not, the test is skipped with
    // its reason.
    if (!lock->locked())
        GTEST_SKIP() << lock->reason().toStdString();
    ASSERT_FALSE(run);
    ASSERT_FALSE(run.rescuePath.isEmpty()) << run.message.toStdString();
    const QString rescueFolder = GetParam().lockFolder ? sandbox.folders().temporary() : folder;
    // Canonical paths are compared so that links in the sandbox path do not cause a false
    // mismatch.
    EXPECT_EQ(QFileInfo(run.rescuePath).dir().canonicalPath(), QDir(rescueFolder).canonicalPath());
    EXPECT_EQ(TestSandbox::readFile(run.rescuePath), original);
    EXPECT_FALSE(run.rescuePath.endsWith(QStringLiteral(".plist"))) << "would be listed as a macro file";
    EXPECT_TRUE(run.message.startsWith(QStringLiteral("step failed\n"))) << run.message.toStdString();
    EXPECT_TRUE(run.message.contains(path)) << run.message.toStdString();
    EXPECT_TRUE(run.message.contains(run.rescuePath)) << run.message.toStdString();
    // The file could not be written back, so it still holds the failed run's partial bytes and the
    // rescue copy holds the original ones.
    EXPECT_EQ(TestSandbox::readFile(path), QByteArrayLiteral("half done"));
}

// The file is locked, but the only step failed without writing, so the bytes still match the
// snapshot and no rescue copy is made.
TEST_F(FileChangeRun, AStepThatFailedWithoutWritingNeedsNoRescueOfAnUnwritableFile)
{
    FileBytes::put(path, original);
    LockedFile lock(path);
    if (!lock.locked())
        GTEST_SKIP() << lock.reason().toStdString();
    FileChange change;
    const Result run = change.runAll(path, {failing(QStringLiteral("plister: not writeable\n"))},
                                     sandbox.folders().temporary());
    EXPECT_FALSE(run);
    EXPECT_TRUE(run.rescuePath.isEmpty()) << run.message.toStdString();
    EXPECT_EQ(run.message, QStringLiteral("plister: not writeable\nNothing was changed: ") + path +
                               QStringLiteral(" is as it was."));
    EXPECT_EQ(TestSandbox::readFile(path), original);
}

// One case locks the file and the other locks its folder, which decides where the rescue copy can
// go.
INSTANTIATE_TEST_SUITE_P(FileChange, FileChangeRescue,
                         ::testing::Values(RescueCase{"BesideTheFile", false},
                                           RescueCase{"InTheTemporaryFolder", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
