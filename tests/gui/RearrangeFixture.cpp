/*
 * Builds what the Rearrange tests share: three test files, a harness window with a copy of the
 * built plister, helpers that show a file in either tree and drop at a gap, and readers for what
 * was sent to plister. FailingCommand sits between the app and the real tool: it counts commands
 * across calls, fails the chosen one with output like the tool's, and passes every other call to a
 * QtProcessRunner. plisterCalls turns the recorded calls, the JSON lines of a batch's input or a
 * single run's arguments, into one list with one entry per command.
 */
#include "RearrangeFixture.h"

#include "browser/MacroTree.h"
#include "editing/PlisterCommands.h"
#include "platform/QtProcessRunner.h"
#include "ui/MainWindow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMimeData>

namespace
{

QString macro(const char* name)
{
    return WindowHarness::macro(QString::fromLatin1(name),
                                QStringLiteral("content of ") + QLatin1String(name));
}

// The lines of a batch run's input, one JSON array each, including the state check and the end line.
QList<QStringList> linesOf(const QByteArray& input)
{
    QList<QStringList> lines;
    // A trailing newline leaves an empty last piece, skipped here.
    for (const QByteArray& line : input.split('\n')) {
        if (line.isEmpty())
            continue;
        QStringList args;
        for (const QJsonValue& arg : QJsonDocument::fromJson(line).array())
            args << arg.toString();
        lines << args;
    }
    return lines;
}

bool isStateCheck(const QStringList& line)
{
    // value(0) gives an empty string for an empty line, so no line is out of range.
    return line.value(0) == QStringLiteral("if-sha256");
}

// The changes a batch run was asked for, without the state check and the end line.
QList<QStringList> commandsOf(const QByteArray& input)
{
    QList<QStringList> commands;
    for (const QStringList& line : linesOf(input)) {
        if (!isStateCheck(line) && line != QStringList{QStringLiteral("end")})
            commands << line;
    }
    return commands;
}

// A single run's command, without the state check in front of it.
QStringList commandOf(const QStringList& args)
{
    // The flag and the two arguments after it are dropped; ["--if-sha256", p, q, "delete", …]
    // becomes ["delete", …].
    return args.value(0) == QStringLiteral("--if-sha256") ? args.mid(3) : args;
}

bool isBatch(const ScriptedProcessRunner::Call& call)
{
    // A batch run takes its commands from the call's input rather than its arguments.
    return call.args == QStringList{QStringLiteral("batch"), QStringLiteral("-")};
}

} // namespace

QByteArray Rearrange::flatFile()
{
    return WindowHarness::plist({macro("0"), macro("1"), macro("2"), macro("3")});
}

QByteArray Rearrange::nestedFile()
{
    return WindowHarness::plist({WindowHarness::submenu(QStringLiteral("S"), {macro("a"), macro("b")}),
                                 macro("1"), macro("2"), macro("3")});
}

QByteArray Rearrange::longFile()
{
    return WindowHarness::plist(
        {macro("A"), macro("B"), macro("C"),
         WindowHarness::submenu(QStringLiteral("S"), {macro("x"), macro("y"), macro("z")}), macro("D"),
         macro("E"), macro("F"), macro("G"), macro("H")});
}

std::string Rearrange::modeName(bool batch)
{
    return batch ? "batch" : "one run per command";
}

ProcessRunner::Result Rearrange::FailingCommand::operator()(const ScriptedProcessRunner::Call& call)
{
    // Asking for the tool's features is no command.
    if (call.args == QStringList{QStringLiteral("--version")})
        return QtProcessRunner().run(call.program, call.args);
    // How many commands this call carries: every command line of a batch, otherwise one.
    const int count = isBatch(call) ? static_cast<int>(commandsOf(call.input).size()) : 1;
    // failAt's position inside this call; with failAt 5 after 3 earlier commands and a batch of 4,
    // at is 2, the batch's second command.
    const int at = failAt - commands;
    // Advanced before the check, so later calls go on counting from here.
    commands += count;
    if (at >= 1 && at <= count) {
        ProcessRunner::Result failed;
        failed.started = true;
        failed.exitStatus = 1;
        // The state check is a line of the batch too, so the position printed is one higher: at 2
        // is printed as command 3.
        const int checks = isBatch(call) && isStateCheck(linesOf(call.input).value(0)) ? 1 : 0;
        failed.output =
            isBatch(call)
                ? QStringLiteral("plister: command %1 failed: injected failure\n%2\n")
                      .arg(at + checks)
                      .arg(PlisterCommands::displayForm(call.program, commandsOf(call.input).at(at - 1)))
                : QStringLiteral("plister: injected failure\n");
        return failed;
    }
    QtProcessRunner real;
    return isBatch(call) ? real.runWithInput(call.program, call.args, call.input)
                         : real.run(call.program, call.args);
}

void Rearrange::SetUp()
{
    h = std::make_unique<WindowHarness>(
        WindowHarness::Options(),
        QMap<QString, QByteArray>{{QStringLiteral("Macros_LaTeX.plist"), flatFile()}});
    w = h->window.get();
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
    QFile::remove(h->plisterPath());
    ASSERT_TRUE(QFile::copy(QStringLiteral(BRANWICK_PLISTER_TOOL), h->plisterPath()));
    leftPath = h->macrosFolder() + QStringLiteral("/Macros_LaTeX.plist");
    rightPath = h->path(QStringLiteral("Documents/Source.plist"));
}

MacroTree* Rearrange::show(int side, const QByteArray& text)
{
    if (side == 1) {
        TestSandbox::writeFile(leftPath, text);
        w->leftPane().tree()->load();
        return w->leftPane().tree();
    }
    TestSandbox::writeFile(rightPath, text);
    // Queued so the open dialog answers with rightPath when "Other plist" is picked.
    h->sandbox.dialogs.openAnswers << rightPath;
    WindowHarness::pick(w->sourceChooser(), 4); // "Other plist"
    EXPECT_EQ(w->sourcePathField()->text(), FileRef(rightPath).shellPath());
    // Chosen already, the file is not chosen again: the tree is shown the new text as a reload would.
    w->rightPane().tree()->load();
    return w->rightPane().tree();
}

QPoint Rearrange::pointOfGap(MacroTree* tree, int gap)
{
    QList<QTreeWidgetItem*> items;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        items << *it;
    // Past the last item the gap is taken below the last item's rect: one pixel under its top for
    // a gap, three pixels under its bottom for the end.
    const QRect rect = tree->visualItemRect(items.at(gap < items.size() ? gap : items.size() - 1));
    return gap < items.size() ? QPoint(rect.center().x(), rect.top() + 1)
                              : QPoint(rect.center().x(), rect.bottom() + 3);
}

void Rearrange::dragWithin(MacroTree* tree, int gap)
{
    std::unique_ptr<QMimeData> data(tree->selectionMimeData());
    const QPoint at = pointOfGap(tree, gap);
    // Checks the point maps back to the intended gap, so a change in row geometry fails here and
    // not as a wrong move.
    ASSERT_EQ(tree->gapAt(at), gap);
    // Enter and drop at the same point, with no move between them.
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree->viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree->viewport(), &drop);
}

QList<QStringList> Rearrange::plisterCalls() const
{
    QList<QStringList> calls;
    for (const auto& call : h->sandbox.runner.calls) {
        // The --version query is no command; FailingCommand passes it through uncounted as well.
        if (call.program != h->plisterPath() || call.args == QStringList{QStringLiteral("--version")})
            continue;
        if (isBatch(call))
            calls << commandsOf(call.input);
        else
            calls << commandOf(call.args);
    }
    return calls;
}

QStringList Rearrange::rowTexts(MacroTree* tree) const
{
    QStringList texts;
    for (int i = 0; i < tree->rowCount(); ++i)
        texts << tree->rowText(i);
    return texts;
}

QString Rearrange::unchangedLine(const QString& path) const
{
    return QStringLiteral("Nothing was changed: ") + path + QStringLiteral(" is as it was.");
}
