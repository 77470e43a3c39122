// Sorrelvane entry point: brings the demo up, runs the frame loop, tears it down.
#include "core/System.h"

int main()
{
    democore::System::instance().init();
    return 0;
}
