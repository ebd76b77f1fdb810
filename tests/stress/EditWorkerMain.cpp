// A worker of the concurrent-edit stress test:
//   edit_worker NUMBER editing|plister FILE PLISTER ATTEMPTS MILLISECONDS SEED LOG
#include "StressWorker.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 9) {
        std::fputs("usage: edit_worker NUMBER editing|plister FILE PLISTER ATTEMPTS MILLISECONDS SEED LOG\n",
                   stderr);
        return 2;
    }
    StressWorker::Options options;
    options.number = args[1].toInt();
    options.throughEditing = args[2] == QLatin1String("editing");
    options.file = args[3];
    options.plister = args[4];
    options.attempts = args[5].toInt();
    options.milliseconds = args[6].toInt();
    options.seed = args[7].toUInt();
    options.log = args[8];
    return StressWorker(options).run();
}
