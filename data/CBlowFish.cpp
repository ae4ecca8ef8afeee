/*
 * Enciphers and deciphers buffers in 8-byte blocks with a key-dependent 16-round network.
 * Initialize rebuilds the P and S tables by running the cipher on its own output, and both
 * directions then read those tables, so data deciphers only under the key it was enciphered with.
 * Encode and Decode turn bytes into word pairs and hand each pair to the block routines. No state
 * passes from one block to the next, so equal blocks give equal output.
 */
#include "CBlowFish.h"

#include <cstring>

#include "BlowfishTables.h"

namespace {

constexpr int kRounds = 16;

uint32_t ReadLE(const unsigned char* b) {
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
           static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
}

void WriteLE(uint32_t v, unsigned char* b) {
    b[0] = static_cast<unsigned char>(v);
    b[1] = static_cast<unsigned char>(v >> 8);
    b[2] = static_cast<unsigned char>(v >> 16);
    b[3] = static_cast<unsigned char>(v >> 24);
}

}  // namespace

CBlowFish::CBlowFish() : m_p(new uint32_t[kRounds + 2]), m_s(new uint32_t[4][256]) {
    std::memcpy(m_p, BlowfishTables::kInitialP, sizeof BlowfishTables::kInitialP);
    std::memcpy(m_s, BlowfishTables::kInitialS, sizeof BlowfishTables::kInitialS);
}

CBlowFish::~CBlowFish() {
    delete[] m_p;
    delete[] m_s;
}

uint32_t CBlowFish::F(uint32_t x) const {
    uint32_t a = x >> 24, b = (x >> 16) & 0xff, c = (x >> 8) & 0xff, d = x & 0xff;
    // The sums wrap modulo 2^32 and mix with the XOR, so the order of the operations matters.
    return ((m_s[0][a] + m_s[1][b]) ^ m_s[2][c]) + m_s[3][d];
}

void CBlowFish::Blowfish_encipher(unsigned int* xl, unsigned int* xr) {
    uint32_t l = *xl, r = *xr;
    for (int i = 0; i < kRounds; ++i) {
        l ^= m_p[i];
        r ^= F(l);
        uint32_t t = l;
        l = r;
        r = t;
    }
    // Undoes the swap of the last round, so that the final two P words meet the right halves and
    // decipher can run the same steps backwards.
    uint32_t t = l;
    l = r;
    r = t;
    r ^= m_p[kRounds];
    l ^= m_p[kRounds + 1];
    *xl = l;
    *xr = r;
}

void CBlowFish::Blowfish_decipher(unsigned int* xl, unsigned int* xr) {
    uint32_t l = *xl, r = *xr;
    // Takes the P words from 17 down to 2, leaving 1 and 0 for the end. F itself needs no inverse,
    // since XORing the same value again cancels it.
    for (int i = kRounds + 1; i > 1; --i) {
        l ^= m_p[i];
        r ^= F(l);
        uint32_t t = l;
        l = r;
        r = t;
    }
    uint32_t t = l;
    l = r;
    r = t;
    r ^= m_p[1];
    l ^= m_p[0];
    *xl = l;
    *xr = r;
}

void CBlowFish::Initialize(const unsigned char* key, int length) {
    // Starts from the initial tables again, so a second key does not build on the first.
    std::memcpy(m_p, BlowfishTables::kInitialP, sizeof BlowfishTables::kInitialP);
    std::memcpy(m_s, BlowfishTables::kInitialS, sizeof BlowfishTables::kInitialS);
    if (key != nullptr && length > 0) {
        int j = 0;
        for (int i = 0; i < kRounds + 2; ++i) {
            uint32_t word = 0;
            for (int k = 0; k < 4; ++k) {
                word = (word << 8) | key[j];
                // Wraps within the key: 3 bytes k0 k1 k2 give the words k0k1k2k0, then k1k2k0k1.
                j = (j + 1) % length;
            }
            m_p[i] ^= word;
        }
    }
    // The pair is never reset: each call enciphers the previous result with tables already partly
    // replaced. The order of these loops is therefore part of the key schedule, 9 calls for P and
    // 512 for S.
    unsigned int l = 0, r = 0;
    for (int i = 0; i < kRounds + 2; i += 2) {
        Blowfish_encipher(&l, &r);
        m_p[i] = l;
        m_p[i + 1] = r;
    }
    for (int box = 0; box < 4; ++box) {
        for (int i = 0; i < 256; i += 2) {
            Blowfish_encipher(&l, &r);
            m_s[box][i] = l;
            m_s[box][i + 1] = r;
        }
    }
}

unsigned int CBlowFish::GetOutputLength(unsigned int n) const {
    unsigned int rest = n % 8;
    return rest == 0 ? n : n + (8 - rest);
}

unsigned int CBlowFish::Encode(const unsigned char* in, unsigned char* out, unsigned int n) {
    unsigned int padded = GetOutputLength(n);
    if (in != out && n > 0) std::memmove(out, in, n);
    // With n = 13, padded is 16 and three zeros are added. The padding does not record n, so a
    // caller needing the exact length must keep it.
    if (padded > n) std::memset(out + n, 0, padded - n);
    for (unsigned int at = 0; at < padded; at += 8) {
        unsigned int l = ReadLE(out + at), r = ReadLE(out + at + 4);
        Blowfish_encipher(&l, &r);
        WriteLE(l, out + at);
        WriteLE(r, out + at + 4);
    }
    return padded;
}

void CBlowFish::Decode(const unsigned char* in, unsigned char* out, unsigned int n) {
    unsigned int whole = n - n % 8;
    for (unsigned int at = 0; at < whole; at += 8) {
        unsigned int l = ReadLE(in + at), r = ReadLE(in + at + 4);
        Blowfish_decipher(&l, &r);
        WriteLE(l, out + at);
        WriteLE(r, out + at + 4);
    }
    // With n = 13, one block is deciphered and the last 5 bytes are copied.
    if (in != out && n > whole) std::memmove(out + whole, in + whole, n - whole);
}
