// Several processes edit one macro file at once, each its own items, some through Branwick's editing
// functions and some by running plister directly, while another program that takes no lock replaces the file
// by a copy of its own bytes every few milliseconds; afterwards the file must hold exactly what every worker
// was told it made, nothing it was told was refused, and nothing any worker did not make.
//
// BRANWICK_STRESS_PLISTER names another plister to run the same test against (an older build, say).
#include "OutsideReplacer.h"
#include "StressTree.h"
#include "StressWorker.h"

#include "model/MacroPlistCheck.h"
#include "platform/AtomicFile.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// Worker kinds in start order: true for Branwick's editing functions, false for plister run directly.
struct StressCase {
    const char* name;
    std::vector<bool> throughEditing;
    int attempts;
};

void PrintTo(const StressCase& c, std::ostream* os)
{
    *os << c.name;
}

const StressCase stressCases[] = {
    {"MixedWorkers", {true, false, true, false, true}, 30},
    {"PlisterWorkers", {false, false, false, false}, 30},
};

// Items nobody owns: they must come through unchanged, in their order.
QByteArray startingFile(int workers)
{
    auto item = [](const QString& name, const QString& content) {
        return ("<dict><key>name</key><string>" + name + "</string><key>content</key><string>" + content +
                "</string></dict>\n")
            .toUtf8();
    };
    QByteArray folder = item(QStringLiteral("Keep B"), QStringLiteral("kept b"));
    QByteArray top;
    for (int n = 1; n <= workers; ++n) {
        const QString prefix = StressWorker::prefixOf(n);
        folder += item(prefix + QStringLiteral("m1"), prefix + QStringLiteral("m1 first"));
        top += item(prefix + QStringLiteral("m0"), prefix + QStringLiteral("m0 first")) +
               item(prefix + QStringLiteral("m2"), prefix + QStringLiteral("m2 first"));
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "<key>name</key><string>ROOT</string><key>submenu</key><array>\n" +
           item(QStringLiteral("Keep A"), QStringLiteral("kept a")) +
           "<dict><key>name</key><string>Shared folder</string><key>submenu</key><array>\n" + folder +
           "</array></dict>\n" + top + item(QStringLiteral("Keep C"), QStringLiteral("kept\nc")) +
           "</array>\n</dict>\n</plist>\n";
}

// The names and contents of the items nobody owns, by array, in order.
QStringList keptView(const StressTree& tree)
{
    return tree.ownView(QStringLiteral("Keep ")) + tree.ownView(QStringLiteral("Shared folder"));
}

int itemCount(const QList<StressTree::Entry>& entries)
{
    int count = int(entries.size());
    for (const StressTree::Entry& entry : entries)
        count += itemCount(entry.children);
    return count;
}

// One worker's log read back: its lines by first field, fields unescaped.
struct WorkerLog {
    QList<QStringList> lines;

    static WorkerLog read(const QString& path)
    {
        WorkerLog log;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return log;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.isEmpty())
                continue;
            QStringList fields;
            for (QString text : QString::fromUtf8(line).split(QLatin1Char('\t'))) {
                text.replace(QStringLiteral("\\n"), QStringLiteral("\n"))
                    .replace(QStringLiteral("\\t"), QStringLiteral("\t"))
                    .replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
                fields << text;
            }
            log.lines << fields;
        }
        return log;
    }

    QList<QStringList> of(const QString& kind) const
    {
        QList<QStringList> found;
        for (const QStringList& fields : lines) {
            if (fields.value(0) == kind)
                found << fields;
        }
        return found;
    }

    // Field index of every line of kind.
    QStringList fieldOf(const QString& kind, int index) const
    {
        QStringList found;
        for (const QStringList& fields : of(kind))
            found << fields.value(index);
        return found;
    }
};

class ConcurrentEdits : public ::testing::TestWithParam<StressCase>
{
protected:
    QString plister() const
    {
        const QByteArray other = qgetenv("BRANWICK_STRESS_PLISTER");
        return other.isEmpty() ? QStringLiteral(BRANWICK_PLISTER_TOOL) : QString::fromLocal8Bit(other);
    }

    QString logOf(int n) const { return folder.filePath(QStringLiteral("worker%1.log").arg(n)); }

    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("Macros_Stress.plist"));
};

TEST_P(ConcurrentEdits, EveryReportedEditIsInTheFileAndNothingElse)
{
    const StressCase& c = GetParam();
    const int workers = int(c.throughEditing.size());
    const QByteArray start = startingFile(workers);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(start);
    }
    StressTree before;
    QString error;
    ASSERT_TRUE(before.read(path, &error)) << error.toStdString();

    OutsideReplacer replacer(path.toStdString(), 3);
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int n = 1; n <= workers; ++n) {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->start(QStringLiteral(BRANWICK_EDIT_WORKER),
                       {QString::number(n),
                        c.throughEditing[n - 1] ? QStringLiteral("editing") : QStringLiteral("plister"), path,
                        plister(), QString::number(c.attempts), QStringLiteral("8000"),
                        QString::number(7919 * n), logOf(n)});
        processes.push_back(std::move(process));
    }
    for (int n = 1; n <= workers; ++n) {
        QProcess& process = *processes[n - 1];
        const bool ended = process.waitForFinished(30000);
        if (!ended)
            process.kill();
        ASSERT_TRUE(ended) << "worker " << n << " did not end";
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "worker " << n;
        EXPECT_EQ(process.exitCode(), 0) << "worker " << n;
    }
    const int replaced = replacer.stop();
    EXPECT_GT(replaced, 0) << "the outside replacer never replaced the file";

    std::string bytes;
    ASSERT_TRUE(AtomicFile::read(path.toStdString(), bytes).ok);
    const MacroPlistCheck::Result check = MacroPlistCheck::checkFile(bytes);
    ASSERT_TRUE(check.ok) << check.message();
    StressTree after;
    ASSERT_TRUE(after.read(path, &error)) << error.toStdString();
    EXPECT_EQ(keptView(after), keptView(before)) << "items nobody owns were changed";

    int owned = 0;
    int done = 0;
    int refused = 0;
    for (int n = 1; n <= workers; ++n) {
        SCOPED_TRACE("worker " + std::to_string(n));
        const WorkerLog log = WorkerLog::read(logOf(n));
        ASSERT_EQ(log.of(QStringLiteral("end")).size(), 1) << "the worker's log is not whole";
        for (const QStringList& failed : log.of(QStringLiteral("failed")))
            ADD_FAILURE() << "an edit failed: " << failed.join(QLatin1Char(' ')).toStdString();
        for (const QStringList& bad : log.of(QStringLiteral("badread")))
            ADD_FAILURE() << "the worker read a file that fails the check: " << bad.value(1).toStdString();
        for (const QStringList& lost : log.of(QStringLiteral("lost")))
            ADD_FAILURE() << "the worker's items were not as its edits left them; expected\n"
                          << lost.value(1).toStdString() << "\nfound\n"
                          << lost.value(2).toStdString();
        // The worker's items in the end are its starting items with every edit it was told was made.
        const QStringList own = log.fieldOf(QStringLiteral("own"), 1);
        EXPECT_EQ(after.ownView(StressWorker::prefixOf(n)), own);
        owned += int(own.size());
        for (const QString& token : log.fieldOf(QStringLiteral("refused"), 2))
            EXPECT_EQ(bytes.find(token.toStdString()), std::string::npos)
                << "a refused edit was made: " << token.toStdString();
        done += log.fieldOf(QStringLiteral("done"), 2).size();
        refused += log.fieldOf(QStringLiteral("refused"), 2).size();
    }
    // Nothing but the kept items and the workers' own.
    EXPECT_EQ(itemCount(after.items()), int(keptView(before).size()) + owned);
    EXPECT_GT(done, 0);
    std::cout << "[ stress   ] " << done << " edits made, " << refused << " refused, " << replaced
              << " outside replacements\n";
}

INSTANTIATE_TEST_SUITE_P(Stress, ConcurrentEdits, ::testing::ValuesIn(stressCases),
                         [](const ::testing::TestParamInfo<StressCase>& info) { return info.param.name; });

} // namespace
