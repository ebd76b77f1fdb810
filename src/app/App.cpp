#include "app/App.h"

#include "app/PlisterDownload.h"
#include "app/Startup.h"
#include "platform/Platform.h"
#include "platform/QtDialogs.h"
#include "platform/QtProcessRunner.h"
#include "platform/SystemFolders.h"
#include "ui/MainWindow.h"
#include "ui/WindowSettings.h"

App::App(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Branwick"));
    setQuitOnLastWindowClosed(true);
}

int App::run()
{
    static QtDialogs dialogs;
    Platform::install(&dialogs);
    static const SystemFolders folders{};
    static QtProcessRunner runner;
    // The download's location depends on where the program lies (inside Branwick.app or not).
    const std::optional<AppContext> context = Startup::run(PlisterDownload::builtIn(), folders, runner);
    if (!context)
        return 1;
    WindowSettings settings;
    MainWindow window(*context);
    window.setWindowSettings(&settings);
    window.show();
    return exec();
}
