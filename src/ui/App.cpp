#include "ui/App.h"

#include "app/AppContext.h"
#include "app/Startup.h"
#include "platform/Platform.h"
#include "platform/QtDialogs.h"
#include "ui/MainWindow.h"
#include "ui/WindowSettings.h"

App::App(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Branwick"));
    setQuitOnLastWindowClosed(true);
}

bool App::startUp()
{
    return Startup::run();
}

int App::run()
{
    static QtDialogs dialogs;
    Platform::install(nullptr, nullptr, &dialogs);
    // The settings' first values depend on where the program lies (inside Branwick.app or not).
    AppContext::reset();
    if (!startUp())
        return 1;
    WindowSettings settings;
    MainWindow window;
    window.setWindowSettings(&settings);
    window.show();
    return exec();
}
