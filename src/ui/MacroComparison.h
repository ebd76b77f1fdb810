#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class DiffViewer;
class ProcessRunner;
class QTemporaryDir;
class SpecialFolders;

// Compare: the two contents written to files named for their side and the macro ("Installed – Bold.txt",
// "Source – Bold.txt") in a fresh private temporary folder, and the diff viewer started on them without
// waiting, so the window goes on working and Compare can be pressed again. Each folder goes when its
// viewer ends, the rest with this object.
class MacroComparison : public QObject
{
    Q_OBJECT
public:
    // Comparisons in folders made inside folders' temporary folder, their viewers run by runner; both
    // outlive this object.
    MacroComparison(const SpecialFolders& folders, ProcessRunner& runner, QObject* parent = nullptr);
    // Removes the folders of the comparisons whose viewer still runs.
    ~MacroComparison() override;

    enum class Outcome {
        NoViewer,        // nothing was run
        FilesNotWritten, // the temporary files could not be written; nothing was run
        Started,         // the viewer runs; its end is told when it comes
        Identical,       // the viewer, ending, said the two are identical
    };

    // What the two files are called for ("Installed" and "Source", or two versions of one macro).
    struct Sides {
        QString left;
        QString right;
    };

    // Writes left and right, the installed and the source side's content of the macro called name, to
    // their files and starts viewer on them. The user is told what needs telling, now or when the viewer
    // ends.
    Outcome compare(const DiffViewer& viewer, const QString& name, const QString& left, const QString& right);
    // The same for two contents of the macro that sides names.
    Outcome compare(const DiffViewer& viewer, const QString& name, const QString& left, const QString& right,
                    const Sides& sides);
    // What the user is told of an outcome; empty when the outcome speaks for itself.
    static QString message(Outcome outcome);
    // The file name for side's content of the macro called name, "<side> – <name>.txt", with the
    // characters a file name cannot hold replaced and a long name shortened.
    static QString fileName(const QString& side, const QString& name);

private:
    // The viewer of the comparison in folder ended with output.
    void ended(const QString& folder, const QString& output);

    const SpecialFolders& m_systemFolders;
    ProcessRunner& m_runner;
    // The private folders of the comparisons whose viewer runs; each is removed with its object.
    std::vector<std::unique_ptr<QTemporaryDir>> m_folders;
};
