// The dialogue in its plainest form, for the benchmark only: the runtime's
// own standard streams, standard input tied to standard output (so every
// read first flushes every prompt), and the whole list made at once. It
// writes the same transcript as the program, when the answers are all
// there; it neither clears the screen nor waits for keys.

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

struct dati {
    std::string nome;
    std::string cognome;
    std::string mestiere;
};

void titolo()
{
    std::cout << "\n\t\tEsercitazione laboratorio : traccia 1\n\n";
}

std::int32_t quantita()
{
    titolo();
    std::cout << "\n\tQuanti nominativi vuoi caricare ? ";
    std::int32_t numero = 0;
    while (std::cin >> numero && numero <= 1)
        std::cout << "\tquantita' non permessa.Ripeti!!\n\t";
    return numero;
}

void carica(std::vector<dati>& persone)
{
    titolo();
    std::cout << "\n\tCaricamento dei dati : \n\n";
    for (std::size_t i = 0; i < persone.size(); ++i) {
        // The dialogue as it was first written shows each person's number at
        // once; the program shows it with the prompt that follows.
        std::cout << "\n\tNominativo n. " << i + 1 << "\n" << std::flush;
        std::cout << "\tnome : ";
        std::cin >> persone[i].nome;
        std::cout << "\tcognome : ";
        std::cin >> persone[i].cognome;
        std::cout << "\tmestiere : ";
        std::cin >> persone[i].mestiere;
    }
    std::cout << "\n\tDati caricati!!";
}

void visualizza(const std::vector<dati>& persone)
{
    titolo();
    std::cout << "\n\tVisualizzazione dei dati : \n\n";
    for (std::size_t i = 0; i < persone.size(); ++i) {
        std::cout << "\n\n\tNominativo n. " << i + 1;
        std::cout << "\n\tNome : " << persone[i].nome;
        std::cout << "\n\tCognome : " << persone[i].cognome;
        std::cout << "\n\tMestiere : " << persone[i].mestiere;
    }
    std::cout << "\n\n\tFine visualizzazione!!";
}

int main()
{
    std::vector<dati> persone(static_cast<std::size_t>(quantita()));
    carica(persone);
    visualizza(persone);
    return 1;
}
