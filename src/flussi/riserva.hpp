#pragma once

// A little memory put aside when the program starts, and given back the
// moment memory runs out: throwing the exception that reports it takes
// memory too, and without a reserve the program could only abort.

// Puts the reserve aside; false when there was not even that much.
bool metti_da_parte_la_riserva();

// Gives the reserve back, once: wherever memory has run out, just before
// the exception that says so is thrown. operator new does it by itself.
void usa_la_riserva();
