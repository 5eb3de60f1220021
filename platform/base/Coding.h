#pragma once

namespace base {

class Coder;

// Adopted by objects that keyed archives (Archiver / Unarchiver) and other keyed decoders can write and
// rebuild. A decoded object is made by its registered class's factory, then filled by initWithCoder.
class Coding {
public:
    virtual ~Coding() = default;
    virtual void encodeWithCoder(Coder& coder) const = 0;
    // Fills a freshly made instance from the decoder; false refuses it (the decode answers absent).
    virtual bool initWithCoder(Coder& coder) = 0;
};

}  // namespace base
