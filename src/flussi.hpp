#pragma once

#include <memory>

// For as long as it lives, std::cin and std::cout read and write standard
// input and output through the program's own large buffers. Pending output
// is shown only when the program is about to wait: before a read that would
// block, before a key wait, when the buffer is full, and at the end.
// The buffers are the same everywhere; the system calls under them are
// each platform's own (flussi_sistema.hpp).
class flussi_standard {
public:
    flussi_standard();
    ~flussi_standard();
    flussi_standard(const flussi_standard&) = delete;
    flussi_standard& operator=(const flussi_standard&) = delete;

private:
    struct buffers;
    std::unique_ptr<buffers> buffers_;
};
