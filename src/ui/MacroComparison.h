#pragma once

#include <QString>

class DiffViewer;

// Compare: the two contents written to f1.txt and f2.txt in a private temporary folder, and the diff
// viewer run on them until it ends.
class MacroComparison
{
public:
    MacroComparison() = default;
    // Removes the comparison files with their folder.
    ~MacroComparison();
    MacroComparison(const MacroComparison&) = delete;
    MacroComparison& operator=(const MacroComparison&) = delete;

    enum class Outcome {
        NoViewer,        // nothing was run
        FilesNotWritten, // the temporary files could not be written; nothing was run
        Identical,       // the viewer said the two are identical
        Shown,           // the viewer showed the differences, or said something else
    };

    // Writes left and right to the two files and runs viewer on them, waiting for it to end.
    Outcome compare(const DiffViewer& viewer, const QString& left, const QString& right);
    // What the user is told of an outcome; empty when the outcome speaks for itself.
    static QString message(Outcome outcome);

private:
    // The private folder of the comparison files, made on first use; empty when it cannot be made.
    QString folder();

    QString m_folder;
};
