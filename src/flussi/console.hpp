#pragma once

// What the screens need from the console. Each platform has its own file.

// Clears the console and puts the cursor top-left. Writes nothing when
// standard output is not a console, so redirected transcripts stay clean.
void pulisci_schermo();

// Shows everything written so far, then waits for one key press on the
// keyboard (never standard input). Returns at once when there is no keyboard.
void attendi_tasto();

// After the last key wait, on a console only: a line break, so that whatever
// comes next (the shell's prompt) starts on a line of its own. Redirected,
// the transcript ends exactly where the dialogue does.
void a_capo_finale();

// What standard output shows the words typed by the user on: a file or a
// pipe, which keeps every byte as it is; a terminal or console that reads
// UTF-8; a console that shows one byte per character (a Windows code
// page), all of them letters from 0x80 up; or a terminal of one byte per
// character whose 0x80 to 0x9F are the C1 controls (ISO-8859-1 and the
// like). On a screen no word may hold a control that drives it.
enum class schermo { nessuno, utf8, un_byte_per_carattere, un_byte_con_controlli_c1 };
schermo schermo_delle_parole();
