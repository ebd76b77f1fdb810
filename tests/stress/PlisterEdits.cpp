/*
 * Picks one random edit of a worker's own items and carries it out by running plister as a child
 * process, returning the edit together with the items the file must hold afterwards. any chooses
 * the edit and builds that expected tree. single and batch add the state check and hand the
 * arguments to runTool, which turns the tool's exit into an outcome. The constructor's --version
 * probe decides, for the life of the object, whether the tool checks the SHA-256 itself or the
 * file is compared here before the run.
 */
#include "PlisterEdits.h"

#include "editing/PlisterCommands.h"

#include <QProcess>

namespace
{

// plister's exit status for a file whose bytes no longer have the SHA-256 it was told.
constexpr int changedSinceStatus = PlisterCommands::changedSinceStatus;

// The place a path names after an item was put at index of the array at arrayPlace.
StressTree::Place shifted(StressTree::Place place, const StressTree::Place& arrayPlace, int index)
{
    // Only places below the array move. With arrayPlace {2} and index 1, {2,3} becomes {2,4},
    // while {2,0}, {2} itself and {5} stay as they are.
    const int depth = int(arrayPlace.size());
    if (place.size() > depth && place.mid(0, depth) == arrayPlace && place[depth] >= index)
        ++place[depth];
    return place;
}

} // namespace

PlisterEdits::PlisterEdits(const QString& plister) : m_plister(plister)
{
    // The probe blocks until the tool exits, and the features it names fix which form single and
    // batch use.
    QProcess version;
    version.start(plister, {QStringLiteral("--version")});
    version.waitForFinished(-1);
    const QStringList features = PlisterCommands::versionFeatures(QString::fromUtf8(version.readAll()));
    m_checksState = features.contains(QLatin1String("if-sha256"));
    m_endLine = features.contains(QLatin1String("end"));
}

StressEdit PlisterEdits::any(const StressEditInput& in) const
{
    const QList<StressTree::Place> own = in.tree.placesOf(in.prefix);
    const QString file = in.path;
    const QString string = QStringLiteral("string");
    // With no own items only choice 0, a new item, is possible. Otherwise each of the five edits
    // is equally likely.
    const int choice = in.pick(own.isEmpty() ? 1 : 5);
    StressTree expected = in.tree;
    if (choice == 0) {
        // A new item at a random place of a random array, made in one batch.
        const QList<StressTree::Place> arrays = in.tree.arrays();
        const StressTree::Place array = arrays[in.pick(int(arrays.size()))];
        // The index runs from 0 to the array's size inclusive, so the new item can also go after
        // the last one.
        const int index = in.pick(in.tree.arraySize(array) + 1);
        const QString content = in.token + QStringLiteral(" inserted");
        // The batch first makes an empty dict at index, then fills in its name and content by
        // addressing it at the index it now has.
        const QString item = StressTree::arrayToolPath(array) + QLatin1Char('/') + QString::number(index);
        expected.insert(array, index, {in.newName, content, false, {}});
        return batch(in, QStringLiteral("insert"),
                     {{QStringLiteral("insert"), QString::number(index), QStringLiteral("dict"), file,
                       StressTree::arrayToolPath(array)},
                      {QStringLiteral("insert"), QStringLiteral("name"), string, in.newName, file, item},
                      {QStringLiteral("insert"), QStringLiteral("content"), string, content, file, item}},
                     expected);
    }
    const StressTree::Place place = own[in.pick(int(own.size()))];
    const QString path = StressTree::toolPath(place);
    const StressTree::Entry& entry = *in.tree.at(place);
    switch (choice) {
    case 1: {
        // The name keeps its first word, the item's identity, and swaps the rest for this
        // attempt's token: "w3-m100 [w3-t4]" becomes "w3-m100 [w3-t9]".
        const QString name = entry.name.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ') + in.token;
        expected.set(place, name, entry.content);
        return single(in, QStringLiteral("rename"),
                      {QStringLiteral("set"), string, name, file, path + QStringLiteral("/name")}, expected);
    }
    case 2: {
        const QString content = in.token + QStringLiteral(" set");
        expected.set(place, entry.name, content);
        return single(in, QStringLiteral("content"),
                      {QStringLiteral("set"), string, content, file, path + QStringLiteral("/content")},
                      expected);
    }
    case 3:
        expected.take(place);
        return single(in, QStringLiteral("remove"), {QStringLiteral("remove"), file, path}, expected);
    default: {
        // A copy to a random place and the removal of the original, in one batch.
        const QList<StressTree::Place> arrays = in.tree.arrays();
        const StressTree::Place array = arrays[in.pick(int(arrays.size()))];
        const int index = in.pick(in.tree.arraySize(array) + 1);
        // The copy goes in first, so the original's path for the removal is the shifted one.
        // Moving {0,2} to index 1 of array {0} removes {0,3}.
        const StressTree::Place original = shifted(place, array, index);
        expected.insert(array, index, entry);
        expected.take(original);
        // The copy command names the source by its unshifted path, since it runs before anything
        // has moved.
        return batch(in, QStringLiteral("move"),
                     {{QStringLiteral("insert"), QString::number(index), QStringLiteral("copy"), file, path,
                       file, StressTree::arrayToolPath(array)},
                      {QStringLiteral("remove"), file, StressTree::toolPath(original)}},
                     expected);
    }
    }
}

StressEdit PlisterEdits::single(const StressEditInput& in, const QString& kind, const QStringList& command,
                                const StressTree& expected) const
{
    // Starts as Refused, so an early return for a file that already differs needs no run.
    StressEdit edit{kind, StressEdit::Outcome::Refused, {}, expected};
    QStringList args = command;
    // Without the tool's own check, the file is read and compared here just before the run, and a
    // difference refuses the edit without running the tool.
    if (m_checksState)
        args = QStringList{QStringLiteral("--if-sha256"), in.path, in.tree.state().sha256()} + args;
    else if (MacroFileState::read(in.path) != in.tree.state())
        return edit;
    edit.outcome = runTool(args, nullptr, &edit.message);
    return edit;
}

StressEdit PlisterEdits::batch(const StressEditInput& in, const QString& kind,
                               const QList<QStringList>& commands, const StressTree& expected) const
{
    StressEdit edit{kind, StressEdit::Outcome::Refused, {}, expected};
    QList<QStringList> lines;
    // The check goes in as the batch's first line, so the tool tests the file before any of the
    // edits.
    if (m_checksState)
        lines << QStringList{QStringLiteral("if-sha256"), in.path, in.tree.state().sha256()};
    else if (MacroFileState::read(in.path) != in.tree.state())
        return edit;
    lines += commands;
    // m_endLine tells batchInput whether the tool's --version named the end feature.
    const QByteArray input = PlisterCommands::batchInput(lines, m_endLine);
    // The "-" makes the tool read the batch from standard input.
    edit.outcome = runTool({QStringLiteral("batch"), QStringLiteral("-")}, &input, &edit.message);
    return edit;
}

StressEdit::Outcome PlisterEdits::runTool(const QStringList& args, const QByteArray* input,
                                          QString* output) const
{
    QProcess process;
    // With merged channels, errors and normal output arrive as one text, which becomes the message
    // logged on failure.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(m_plister, args);
    if (input)
        process.write(*input);
    // Closing the write side gives the tool end of input, so a batch reading standard input can
    // finish.
    process.closeWriteChannel();
    process.waitForFinished(-1);
    *output = QString::fromUtf8(process.readAll());
    if (process.exitStatus() != QProcess::NormalExit) {
        *output += QStringLiteral("plister did not end normally");
        return StressEdit::Outcome::Failed;
    }
    // Only the changed-since status counts as a refusal. Any other nonzero code, or exit 0 with
    // any output at all, counts as Failed.
    if (process.exitCode() == changedSinceStatus)
        return StressEdit::Outcome::Refused;
    return process.exitCode() == 0 && output->isEmpty() ? StressEdit::Outcome::Done
                                                        : StressEdit::Outcome::Failed;
}
