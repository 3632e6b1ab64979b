// Runs a command and writes the peak resident memory of its process alone,
// in KiB, to a file; then ends as the command ended (its exit status, or
// the same signal). The kernel's peak of a process counts what it had
// before exec, when it was still a copy of the process that forked it: a
// test process grown large would make the program look large. This small
// process forks the program instead.
//
//   picco_di_memoria FILE COMMAND [ARGUMENT...]

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 125;
    const pid_t figlio = ::fork();
    if (figlio < 0)
        return 125;
    if (figlio == 0) {
        ::execv(argv[2], argv + 2);
        ::_exit(127);
    }
    int stato = 0;
    rusage uso{};
    while (::wait4(figlio, &stato, 0, &uso) < 0) {
    }
    if (FILE* destinazione = std::fopen(argv[1], "w")) {
        std::fprintf(destinazione, "%ld\n", uso.ru_maxrss);
        std::fclose(destinazione);
    }
    if (WIFSIGNALED(stato)) {
        // Die of the same signal, whatever this process inherited for it.
        const int segnale = WTERMSIG(stato);
        std::signal(segnale, SIG_DFL);
        sigset_t solo_quello;
        sigemptyset(&solo_quello);
        sigaddset(&solo_quello, segnale);
        ::sigprocmask(SIG_UNBLOCK, &solo_quello, nullptr);
        ::raise(segnale);
    }
    return WEXITSTATUS(stato);
}
