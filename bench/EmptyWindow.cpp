// The floor of Branwick's start: its main window made and shown by the very code Branwick shows it with, for
// an empty start-up result (no macros folder, no files, no plister), so that no macro file is read.
#include "app/App.h"
#include "platform/QtProcessRunner.h"
#include "platform/SystemFolders.h"
#include "ui/AppContext.h"

int main(int argc, char* argv[])
{
    App app(argc, argv);
    const SystemFolders folders{};
    QtProcessRunner runner;
    AppContext context;
    context.folders = &folders;
    context.runner = &runner;
    return app.runWindow(context, {});
}
