// The console on Windows. All console handling for Windows lives here.

#include "console.hpp"

#include <conio.h>
#include <windows.h>

#include <iostream>

namespace {

// The keyboard is the console's input, whatever standard input is: with the
// answers redirected from a file the wait still reads the console, and a
// program started with no console at all (detached, a service, a pipe
// under a test runner) has no keyboard to wait for.
bool c_e_una_tastiera()
{
    const HANDLE tastiera = ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          nullptr, OPEN_EXISTING, 0, nullptr);
    if (tastiera == INVALID_HANDLE_VALUE)
        return false;
    DWORD modo = 0;
    const bool console = ::GetConsoleMode(tastiera, &modo) != 0;
    ::CloseHandle(tastiera);
    return console;
}

// An arrow or a function key comes as a prefix (0 or 0xE0) and a second
// code; both belong to the same press.
void leggi_un_tasto()
{
    const int tasto = ::_getch();
    if (tasto == 0 || tasto == 0xE0)
        ::_getch();
    // _getch reads Ctrl-C as a plain key (code 3); the user means to stop
    // the program, so it ends the way the console's own Ctrl-C ends it.
    // Everything written was shown before the wait began.
    constexpr int ctrl_c = 3;
    if (tasto == ctrl_c)
        ::ExitProcess(STATUS_CONTROL_C_EXIT);
}

// Standard output is the console window, not a file or a pipe.
bool schermo_e_la_console()
{
    DWORD modo = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &modo) != 0;
}

} // namespace

void pulisci_schermo()
{
    // The console API rather than system("cls"): no command processor to
    // start for each screen, and nothing depends on what COMSPEC points to.
    const HANDLE uscita = ::GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO com_e{};
    if (!::GetConsoleScreenBufferInfo(uscita, &com_e))
        return; // not a console: a redirected transcript stays clean
    // What was written so far must reach the screen before it is wiped.
    std::cout.flush();
    // The whole buffer, scrollback included, blanked in the current colours.
    const DWORD celle = static_cast<DWORD>(com_e.dwSize.X) * static_cast<DWORD>(com_e.dwSize.Y);
    const COORD angolo{0, 0};
    DWORD fatte = 0;
    ::FillConsoleOutputCharacterA(uscita, ' ', celle, angolo, &fatte);
    ::FillConsoleOutputAttribute(uscita, com_e.wAttributes, celle, angolo, &fatte);
    ::SetConsoleCursorPosition(uscita, angolo);
}

void attendi_tasto()
{
    std::cout.flush();
    if (!c_e_una_tastiera())
        return;
    // Keys typed before the wait began do not end it.
    while (::_kbhit())
        ::_getch();
    leggi_un_tasto();
}

void a_capo_finale()
{
    if (schermo_e_la_console())
        std::cout << '\n';
}

// A console shows the bytes in its output code page: UTF-8, or a code page
// of one byte per character, where every byte from 0x80 up is a letter.
schermo schermo_delle_parole()
{
    if (!schermo_e_la_console())
        return schermo::nessuno;
    return ::GetConsoleOutputCP() == CP_UTF8 ? schermo::utf8 : schermo::un_byte_per_carattere;
}
