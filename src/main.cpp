// Sorrelvane entry point: the setup dialog, then the demo until its end time, Escape or a close.
#include "Application.h"

int main()
{
    democore::Application app;
    if (!app.isReady())
        return app.exitStatus();
    app.loadAndStart();
    while (app.runFrame()) {
    }
    return 0;
}
