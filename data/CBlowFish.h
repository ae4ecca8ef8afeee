#pragma once
// Blowfish (16 rounds, ECB) over 8-byte blocks whose two 32-bit halves are read
// and written little-endian: bytes 0-3 are the left half, 4-7 the right half,
// least significant byte first.
//
//   Initialize(key, length)       standard key schedule over `length` key bytes, cycled
//   GetOutputLength(n)            n rounded up to a multiple of 8 (n itself when already one)
//   Encode(in, out, n)            copy n bytes, zero-pad the last block, encipher; returns the padded length
//   Decode(in, out, n)            decipher the whole 8-byte blocks of n bytes
//   Blowfish_encipher(xl, xr)     one block, in place
//   Blowfish_decipher(xl, xr)     one block, in place
//
// Until Initialize is called the object enciphers with the unkeyed initial tables.

#include <cstdint>

class CBlowFish {
public:
    CBlowFish();
    virtual ~CBlowFish();
    CBlowFish(const CBlowFish&) = delete;
    CBlowFish& operator=(const CBlowFish&) = delete;

    // key: `length` bytes, taken four at a time as big-endian words and cycled over
    // the 18 P-array words. A length of 0 or less leaves the initial tables unkeyed.
    void Initialize(const unsigned char* key, int length);

    unsigned int GetOutputLength(unsigned int n) const;

    // out must hold GetOutputLength(n) bytes; in and out may be the same buffer.
    unsigned int Encode(const unsigned char* in, unsigned char* out, unsigned int n);

    // n should be a multiple of 8; trailing bytes of a partial block are copied
    // unchanged. in and out may be the same buffer.
    void Decode(const unsigned char* in, unsigned char* out, unsigned int n);

    void Blowfish_encipher(unsigned int* xl, unsigned int* xr);
    void Blowfish_decipher(unsigned int* xl, unsigned int* xr);

private:
    uint32_t F(uint32_t x) const;

    uint32_t* m_p;         // 18 words, owned
    uint32_t (*m_s)[256];  // 4 x 256 words, owned
};
