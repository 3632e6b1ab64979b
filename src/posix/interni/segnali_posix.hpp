#pragma once

#include <csignal>

#include <initializer_list>
#include <span>

// The signal mask, one signal or a few at a time. Both are safe inside a
// signal handler.

// Blocks the signals; the mask as it was goes to prima, when given.
inline void blocca(std::span<const int> segnali, sigset_t* prima = nullptr)
{
    sigset_t da_bloccare;
    sigemptyset(&da_bloccare);
    for (const int segnale : segnali)
        sigaddset(&da_bloccare, segnale);
    ::sigprocmask(SIG_BLOCK, &da_bloccare, prima);
}

inline void blocca(std::initializer_list<int> segnali, sigset_t* prima = nullptr)
{
    blocca(std::span(segnali.begin(), segnali.size()), prima);
}

// Unblocks the signal: if it is pending, it is delivered before this returns.
inline void sblocca(int segnale)
{
    sigset_t da_sbloccare;
    sigemptyset(&da_sbloccare);
    sigaddset(&da_sbloccare, segnale);
    ::sigprocmask(SIG_UNBLOCK, &da_sbloccare, nullptr);
}
