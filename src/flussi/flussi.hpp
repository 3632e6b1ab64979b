#pragma once

#include <memory>
#include <string_view>

// For as long as it lives, std::cin and std::cout read and write standard
// input and output through the program's own large buffers, and std::cerr
// writes standard error at once, after what std::cout holds. Pending output
// is shown only when the program is about to wait: before a read that would
// block, before a key wait, when the buffer is full, and at the end.
// However the system takes them, reads and writes lose nothing: cut short
// by a signal they are made again, and on a descriptor left not waiting
// (O_NONBLOCK) by whoever started the program they wait until it is ready.
// The buffers are the same everywhere; the system calls under them are
// each platform's own (flussi_sistema.hpp).
class flussi_standard {
public:
    flussi_standard();
    ~flussi_standard();

    flussi_standard(const flussi_standard&) = delete;
    flussi_standard& operator=(const flussi_standard&) = delete;

private:
    struct buffer_propri;
    std::unique_ptr<buffer_propri> buffer_;
};

// Writes the text on standard error, whole and at once, through no buffer:
// also when there is no memory for one.
void scrivi_su_errore(std::string_view testo);
