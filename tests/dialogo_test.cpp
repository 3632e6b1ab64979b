// The whole run with the console double: screens in order and the exit status.

#include <gtest/gtest.h>

#include <string>

#include "dialogo.hpp"
#include "sessione.hpp"

namespace {

// Each test sets up a session with the whole input, runs the dialogue once, then checks its status
// and the text it wrote. The marks in angle brackets show where the screen is cleared, a key
// awaited and the last line broken, so comparing the text also checks the order of those calls.
// The status is 1 once the listing has been shown and 2 when the input ends before a count.
const std::string intestazione = "<pulisci>\n\t\tEsercitazione laboratorio : traccia 1\n\n";
const std::string domanda = "\n\tQuanti nominativi vuoi caricare ? ";
const std::string rifiuto = "\tquantita' non permessa.Ripeti!!\n\t";

// The prompts follow one another directly because the answers read are not part of the captured
// output.
TEST(dialogo, the_smallest_run_asks_six_words_and_lists_two_persons)
{
    sessione s("2\nMario Rossi idraulico\nAnna Bianchi sarta\n");
    EXPECT_EQ(dialogo(), 1);
    EXPECT_EQ(s.uscita(), intestazione + domanda + intestazione + "\n\tCaricamento dei dati : \n\n"
                              + "\n\tNominativo n. 1\n\tnome : \tcognome : \tmestiere : "
                                "\n\tNominativo n. 2\n\tnome : \tcognome : \tmestiere : "
                                "\n\tDati caricati!!<tasto>"
                              + intestazione + "\n\tVisualizzazione dei dati : \n\n"
                              + "\n\n\tNominativo n. 1\n\tNome : Mario\n\tCognome : Rossi\n\tMestiere : idraulico"
                                "\n\n\tNominativo n. 2\n\tNome : Anna\n\tCognome : Bianchi\n\tMestiere : sarta"
                                "\n\n\tFine visualizzazione!!<tasto><a capo>");
}

// Words are taken one at a time, not by line: what follows the count on its line is kept for the
// name prompts.
TEST(dialogo, a_word_left_by_the_count_prompt_becomes_the_first_name)
{
    sessione s("2 Anna Neri sarta Ugo Po fabbro");
    EXPECT_EQ(dialogo(), 1);
    EXPECT_NE(s.uscita().find("\n\tNome : Anna\n\tCognome : Neri\n\tMestiere : sarta"), std::string::npos);
    EXPECT_NE(s.uscita().find("\n\tNome : Ugo\n\tCognome : Po\n\tMestiere : fabbro"), std::string::npos);
}

// Both 1, too small a count, and a word that is no number are refused, hence two refusal lines
// before the input runs out.
TEST(dialogo, input_ending_before_a_count_shows_no_other_screen)
{
    sessione s("1\nniente\n");
    EXPECT_EQ(dialogo(), 2);
    EXPECT_EQ(s.uscita(), intestazione + domanda + rifiuto + rifiuto + "\n");
}

// The count needs no line break after it. The six missing words then leave empty fields, and the
// status is still 1.
TEST(dialogo, a_count_right_at_the_end_of_input_gives_the_whole_dialogue_empty)
{
    sessione s("2");
    EXPECT_EQ(dialogo(), 1);
    EXPECT_EQ(s.uscita(), intestazione + domanda + intestazione + "\n\tCaricamento dei dati : \n\n"
                              + "\n\tNominativo n. 1\n\tnome : \tcognome : \tmestiere : "
                                "\n\tNominativo n. 2\n\tnome : \tcognome : \tmestiere : "
                                "\n\tDati caricati!!<tasto>"
                              + intestazione + "\n\tVisualizzazione dei dati : \n\n"
                              + "\n\n\tNominativo n. 1\n\tNome : \n\tCognome : \n\tMestiere : "
                                "\n\n\tNominativo n. 2\n\tNome : \n\tCognome : \n\tMestiere : "
                                "\n\n\tFine visualizzazione!!<tasto><a capo>");
}

} // namespace
