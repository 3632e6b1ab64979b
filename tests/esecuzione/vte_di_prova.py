#!/usr/bin/python3
# A terminal of the tests' own on VTE, the library LXTerminal and GNOME
# Terminal draw with, that says what it shows: those terminals cannot.
# One window, one Vte.Terminal running the command; whenever what it shows
# changes, it writes to CARTELLA/schermo (a file written aside and renamed,
# so a reader never sees half of it):
#   the first line: the scrollback's rows, the cursor's row on the screen
#   and its column, the screen's columns and rows;
#   then every row of the scrollback and of the screen, oldest first,
#   without the blanks that end it.
# A line "COLONNE RIGHE" written to the fifo CARTELLA/dimensioni makes the
# terminal that many cells, as a drag of the window's edge would; every
# line read together is applied before the terminal reads again from the
# program, as a drag faster than the program answers.
# Usage: vte_di_prova.py CARTELLA COLONNE RIGHE COMMAND...

import os
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Vte", "2.91")
from gi.repository import GLib, Gtk, Vte  # noqa: E402

cartella, colonne, altezza = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
comando = sys.argv[4:]

finestra = Gtk.Window(title="vte_di_prova")
terminale = Vte.Terminal()
terminale.set_scrollback_lines(2000)
terminale.set_size(colonne, altezza)
finestra.add(terminale)
# The window always as large as the terminal asks, so that the terminal
# keeps the size in cells it was given rather than take the window's.
finestra.set_resizable(False)


# Asked row by row (a row the terminal wrapped is a line of its own here),
# and with the rows each character is on, ways VTE calls deprecated and
# still answers.
GLib.log_set_handler("VTE", GLib.LogLevelFlags.LEVEL_WARNING, lambda *_: None)


def fila(numero, larghezza):
    # The end column is not included.
    testo = terminale.get_text_range(numero, 0, numero, larghezza, None, None)[0] or ""
    return testo.rstrip("\n").rstrip(" ")


ultimo = None
in_attesa = False


def scrivi():
    global ultimo, in_attesa
    in_attesa = False
    larghezza, altezza = terminale.get_column_count(), terminale.get_row_count()
    # The screen's top row, from where its text is: the scrollbar's range
    # is not moved when the scrollback is cleared (CSI 3 J).
    cima = terminale.get_text(None, None)[1][0].row
    inizio = min(int(terminale.get_vadjustment().get_lower()), cima)
    fine = cima + altezza
    colonna, fila_del_cursore = terminale.get_cursor_position()
    testo = "%d %d %d %d %d\n" % (cima - inizio, fila_del_cursore - cima, colonna, larghezza, altezza)
    testo += "".join(fila(n, larghezza) + "\n" for n in range(inizio, fine))
    if testo != ultimo:
        ultimo = testo
        with open(cartella + "/schermo.tmp", "w", encoding="utf-8") as scritto:
            scritto.write(testo)
        os.rename(cartella + "/schermo.tmp", cartella + "/schermo")
    return False


# Written once the terminal is idle, so that a screen drawn in many reads is
# written once, and never later than what changed it.
def cambiato(*_):
    global in_attesa
    if not in_attesa:
        in_attesa = True
        GLib.idle_add(scrivi, priority=GLib.PRIORITY_LOW)


for segnale in ("contents-changed", "cursor-moved", "text-scrolled"):
    terminale.connect(segnale, cambiato)
terminale.connect("char-size-changed", cambiato)


# The size asked for last. GTK may give the window a size asked for
# earlier after a later one, on a busy machine, and VTE then takes the
# terminal back to that many cells: the size asked for is put back, as a
# drag's last size stays.
voluta = [colonne, altezza]


def ridimensiona(fifo, _):
    for linea in os.read(fifo, 4096).decode().split("\n"):
        if linea.strip():
            voluta[:] = (int(parola) for parola in linea.split())
            terminale.set_size(*voluta)
    cambiato()
    return True


def tieni_la_dimensione():
    if [terminale.get_column_count(), terminale.get_row_count()] != voluta:
        terminale.set_size(*voluta)
        cambiato()
    return False


terminale.connect("size-allocate", lambda *_: GLib.idle_add(tieni_la_dimensione))


# Open for writing too, so that the fifo never ends between two writers.
os.mkfifo(cartella + "/dimensioni")
GLib.io_add_watch(os.open(cartella + "/dimensioni", os.O_RDWR | os.O_NONBLOCK), GLib.IO_IN, ridimensiona)


def finito(*_):
    Gtk.main_quit()


terminale.connect("child-exited", finito)
finestra.connect("destroy", finito)
terminale.spawn_async(Vte.PtyFlags.DEFAULT, os.getcwd(), comando, None, GLib.SpawnFlags.SEARCH_PATH, None, None, -1,
                      None, None, None)
finestra.show_all()
Gtk.main()
