#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// One process of the concurrent-edit stress test: reads the shared macro file as a tree does, makes random
// edits of its own items (either through Branwick's editing functions or by running plister directly),
// and logs every outcome, one line each, tab-separated:
//   done KIND TOKEN | refused KIND TOKEN | failed KIND TOKEN MESSAGE  an edit and what became of it
//   badread MESSAGE                                                   a read that failed the macro plist
//   check lost EXPECTED SEEN                                                its items were not as its edits
//   left them own LINE                                                          at the end: its items as they
//   must stand end DONE REFUSED                                                  the worker finished
// Names and contents written by an edit carry its token, "[w3-t17]", so that the test can look for them.
class StressWorker
{
public:
    struct Options {
        int number = 0;
        bool throughEditing = false; // Branwick's editing functions, else plister directly
        QString file;
        QString plister;
        int attempts = 0;
        int milliseconds = 0; // stop trying after this long even when attempts are left
        unsigned int seed = 0;
        QString log;
    };

    explicit StressWorker(const Options& options);

    // Runs the attempts; 0 when the log was written whole.
    int run();

    // The start of every name worker number owns: "w3-".
    static QString prefixOf(int number);

private:
    void log(const QStringList& fields);

    Options m_options;
    QFile m_log;
};
