/*
 * Lends out the thread's one buffer set under a flag, with a heap-allocated set for nested leases.
 */
#include "shared/codec_buffers.h"

namespace Ostrane {

namespace {
struct ThreadBuffers {
    CodecBuffers Buffers;
    bool Leased = false;
};
thread_local ThreadBuffers t_buffers;

template <class Buffer>
void TrimOne(Buffer& buffer) {
    // Swapping with an empty temporary frees the storage, which clear() would not.
    if (buffer.capacity() > CodecBuffers::KeptBytes) Buffer().swap(buffer);
}
}  // namespace

void CodecBuffers::Trim() {
    TrimOne(Bytes);
    TrimOne(Inflated);
    TrimOne(Text);
}

CodecBuffers::Lease::Lease() {
    if (t_buffers.Leased) {
        _own = std::make_unique<CodecBuffers>();
        _buffers = _own.get();
    } else {
        t_buffers.Leased = true;
        _buffers = &t_buffers.Buffers;
    }
}

CodecBuffers::Lease::~Lease() {
    // The outer lease still holds the thread's set, so the flag stays.
    if (_own) return;
    _buffers->Trim();
    t_buffers.Leased = false;
}

}  // namespace Ostrane
