#pragma once
// The buffers of a message's intermediate forms (the unscrambled body, the inflated bytes, the UTF-16
// and UTF-8 texts), kept by each thread from message to message, so encoding or decoding a message makes
// no allocation for them. A buffer that grew past KeptBytes for one large message is given back once
// that message is done, so an idle thread holds at most a few of KeptBytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ostrane {

struct CodecBuffers {
    static constexpr std::size_t KeptBytes = 128 * 1024;

    std::vector<std::uint8_t> Bytes;     // the unscrambled body, or the UTF-16 text being encoded
    std::vector<std::uint8_t> Inflated;  // the inflated body, or the deflated one being encoded
    std::string Text;                    // the UTF-8 text

    // Gives back what grew past KeptBytes.
    void Trim();

    // The thread's buffers while alive. A lease taken while another one of the thread is alive (a
    // codec call inside a codec call) gets buffers of its own.
    class Lease {
      public:
        Lease();
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        CodecBuffers* operator->() const { return _buffers; }
        CodecBuffers& operator*() const { return *_buffers; }

      private:
        std::unique_ptr<CodecBuffers> _own;
        CodecBuffers* _buffers;
    };
};

}  // namespace Ostrane
