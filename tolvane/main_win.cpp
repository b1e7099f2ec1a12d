// main_win.cpp -- the livery installer's program entry: the form, its message loop, exit code 0.
#ifdef _WIN32

#include <windows.h>

#include <exception>

#include "form.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    try {
        tolvane::TForm1 form(instance);
        form.Show();
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    } catch (const std::exception& e) {
        tolvane::ShowException(e.what());
    }
    return 0;
}

#endif  // _WIN32
