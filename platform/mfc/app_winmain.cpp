// The program's entry point: linked into the program (the yat_mfc_winmain
// target), it runs the program's one application object.
#include "mfc/app.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int cmdShow)
{
    return AfxWinMain(instance, previous, cmdLine, cmdShow);
}
