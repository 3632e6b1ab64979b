#pragma once

#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

// Standard input and output redirected to strings for as long as it lives.
class sessione {
public:
    explicit sessione(std::string ingresso)
        : ingresso_(std::move(ingresso)), cin_prima_(std::cin.rdbuf(ingresso_.rdbuf())),
          cout_prima_(std::cout.rdbuf(uscita_.rdbuf()))
    {
        std::cin.clear();
    }

    ~sessione()
    {
        std::cin.rdbuf(cin_prima_);
        std::cout.rdbuf(cout_prima_);
        std::cin.exceptions(std::ios::goodbit);
        std::cin.clear();
    }

    sessione(const sessione&) = delete;
    sessione& operator=(const sessione&) = delete;

    std::string uscita() const { return uscita_.str(); }

    // What is still unread in standard input.
    std::string resto()
    {
        std::cin.clear();
        return {std::istreambuf_iterator<char>(std::cin), {}};
    }

private:
    std::istringstream ingresso_;
    std::ostringstream uscita_;
    std::streambuf* cin_prima_;
    std::streambuf* cout_prima_;
};
