#pragma once

#include <string>

// The smallest whole run, as a script would drive it: two persons' answers
// in one go, and everything the program writes for them, byte for byte.
inline const std::string risposte_di_esempio = "2\nMario Rossi idraulico\nAnna Bianchi sarta\n";

inline const std::string trascrizione_di_esempio =
    "\n\t\tEsercitazione laboratorio : traccia 1\n\n"
    "\n\tQuanti nominativi vuoi caricare ? "
    "\n\t\tEsercitazione laboratorio : traccia 1\n\n"
    "\n\tCaricamento dei dati : \n\n"
    "\n\tNominativo n. 1\n\tnome : \tcognome : \tmestiere : "
    "\n\tNominativo n. 2\n\tnome : \tcognome : \tmestiere : "
    "\n\tDati caricati!!"
    "\n\t\tEsercitazione laboratorio : traccia 1\n\n"
    "\n\tVisualizzazione dei dati : \n\n"
    "\n\n\tNominativo n. 1\n\tNome : Mario\n\tCognome : Rossi\n\tMestiere : idraulico"
    "\n\n\tNominativo n. 2\n\tNome : Anna\n\tCognome : Bianchi\n\tMestiere : sarta"
    "\n\n\tFine visualizzazione!!";
