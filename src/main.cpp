#include "dialogo.hpp"
#include "flussi.hpp"

// Arguments and environment are deliberately not looked at: every run is the same dialogue.
int main()
{
    const flussi_standard flussi;
    return dialogo();
}
