// The fuzzing harness run once on every file of the directories named, in
// order, without libFuzzer: the corpus, and whatever fuzzing ever found,
// replayed as a regression test by every build.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t quanti);

int main(int argc, char** argv)
{
    std::set<std::filesystem::path> percorsi;
    for (int i = 1; i < argc; ++i)
        for (const auto& elemento : std::filesystem::directory_iterator(argv[i]))
            percorsi.insert(elemento.path());
    for (const auto& percorso : percorsi) {
        std::ifstream dentro(percorso, std::ios::binary);
        const std::string ingresso{std::istreambuf_iterator<char>(dentro), {}};
        std::fprintf(stderr, "%s\n", percorso.string().c_str());
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(ingresso.data()), ingresso.size());
    }
    std::fprintf(stderr, "%zu inputs replayed\n", percorsi.size());
    return percorsi.empty() ? 1 : 0; // an empty corpus would prove nothing
}
