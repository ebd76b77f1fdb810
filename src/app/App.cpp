#include "app/App.h"

#include "app/PlisterDownload.h"
#include "app/Startup.h"
#include "platform/Platform.h"
#include "platform/QtDialogs.h"
#include "platform/QtProcessRunner.h"
#include "platform/SystemFolders.h"
#include "ui/AppContext.h"
#include "ui/MainWindow.h"
#include "ui/WindowSettings.h"

App::App(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Branwick"));
    setQuitOnLastWindowClosed(true);
    static QtDialogs dialogs;
    Platform::install(&dialogs);
}

int App::run()
{
    static const SystemFolders folders{};
    static QtProcessRunner runner;
    // The download's location depends on where the program lies (inside Branwick.app or not).
    const std::optional<AppContext> context = Startup::run(PlisterDownload::builtIn(), folders, runner);
    if (!context)
        return 1;
    // Asked once the window is shown rather than before: looking costs time the first paint need not wait
    // for.
    return runWindow(*context, [] { Startup::warnWhenTeXShopRuns(folders); });
}

int App::runWindow(const AppContext& context, const std::function<void()>& beforeFilesRead)
{
    WindowSettings settings;
    MainWindow window(context);
    if (beforeFilesRead)
        connect(&window, &MainWindow::filesAboutToBeRead, this, beforeFilesRead);
    window.setWindowSettings(&settings);
    window.show();
    return exec();
}
