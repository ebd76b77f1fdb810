#include "ui/App.h"

#include "app/Module1.h"
#include "platform/Platform.h"
#include "platform/QtDialogs.h"
#include "ui/Window1.h"

App::App(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Branwick"));
    setQuitOnLastWindowClosed(true);
}

bool App::Event_Open()
{
    return Module1::init();
}

int App::run()
{
    static QtDialogs dialogs;
    Platform::install(nullptr, nullptr, &dialogs);
    if (!Event_Open())
        return 1;
    Window1 window;
    window.show();
    return exec();
}
