/*
 * Keeps one 32-byte secret, read from a file, and does all keyed work with it. Seal encrypts a
 * password with AES-256-GCM into a blob bound to a uuid, and Open reverses that only for the same
 * secret and uuid. DeriveKey makes further keys from the secret. Load has to succeed before any of
 * these is used, and they leave the secret unchanged.
 */
#include "PasswordVault.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

// A blob is nonce, ciphertext, tag; the ciphertext is as long as the password, so 20 characters
// make 12 + 20 + 16 = 48 bytes.
constexpr size_t kNonceBytes = 12;
constexpr size_t kTagBytes = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Loops because read may return fewer bytes than asked or be interrupted by a signal. A file that
// ends early fails, and so does one with a byte left over.
bool ReadAll(int fd, uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = read(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    uint8_t extra;
    return read(fd, &extra, 1) == 0;  // exactly size bytes
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

// Returns true only with a full secret from a file closed to others. The secret is read straight
// into the vault, so after false the vault may already have been changed and must not be used.
bool PasswordVault::Load(const std::string& path, PasswordVault& vault, std::string& error) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        // First run: make a secret. O_EXCL so that two starting services cannot
        // both write one.
        std::array<uint8_t, 32> secret{};
        if (RAND_bytes(secret.data(), static_cast<int>(secret.size())) != 1) {
            error = "no random bytes for the secret";
            return false;
        }
        int out = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (out >= 0) {
            // Flushed to disk before first use: a secret lost in a crash would leave all passwords
            // sealed with it unopenable.
            bool ok = WriteAll(out, secret.data(), secret.size()) && fsync(out) == 0;
            // close comes first in the expression so that it runs even when the write failed.
            ok = close(out) == 0 && ok;
            OPENSSL_cleanse(secret.data(), secret.size());
            if (!ok) {
                // A partly written file left behind would make the next start fail on its length.
                unlink(path.c_str());
                error = "cannot write the secret file " + path;
                return false;
            }
        } else if (errno != EEXIST) {
            error = "cannot create the secret file " + path + ": " + std::strerror(errno);
            return false;
        }
        // Reads the file back even after creating it, so a service that lost the race (EEXIST)
        // takes the winner's secret and not its own.
        fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) {
        error = "cannot open the secret file " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    bool ok = fstat(fd, &info) == 0 && ReadAll(fd, vault.m_secret.data(), vault.m_secret.size());
    close(fd);
    if (!ok) {
        error = "the secret file " + path + " must hold exactly 32 bytes";
        return false;
    }
    // Any permission bit for group or others refuses the file: 0640 & 077 is 040, while 0600 gives
    // 0.
    if ((info.st_mode & 077) != 0) {
        error = "the secret file " + path + " must not be readable by group or others (chmod 600)";
        return false;
    }
    return true;
}

// Draws a new nonce for each call, since repeating one under the same key breaks GCM. The same
// password therefore seals to a different blob each time.
bool PasswordVault::Seal(std::string_view password, std::string_view uuid, std::string& blob) const {
    uint8_t nonce[kNonceBytes];
    if (RAND_bytes(nonce, sizeof nonce) != 1) return false;
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx) return false;
    blob.assign(kNonceBytes + password.size() + kTagBytes, '\0');
    auto* out = reinterpret_cast<uint8_t*>(blob.data());
    std::memcpy(out, nonce, kNonceBytes);
    int n = 0;
    int tail = 0;
    // The update with a null output feeds in the uuid as associated data: covered by the tag but
    // not stored in the blob. The tag can be fetched only after the final step.
    bool ok = EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, m_secret.data(), nonce) == 1 &&
              EVP_EncryptUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const uint8_t*>(uuid.data()),
                                static_cast<int>(uuid.size())) == 1 &&
              EVP_EncryptUpdate(ctx.get(), out + kNonceBytes, &n,
                                reinterpret_cast<const uint8_t*>(password.data()),
                                static_cast<int>(password.size())) == 1 &&
              EVP_EncryptFinal_ex(ctx.get(), out + kNonceBytes + n, &tail) == 1 &&
              static_cast<size_t>(n + tail) == password.size() &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes,
                                  out + kNonceBytes + password.size()) == 1;
    if (!ok) blob.clear();
    return ok;
}

// Leaves password untouched unless it returns true. The shortest blob accepted is 28 bytes, an
// empty password.
bool PasswordVault::Open(std::string_view blob, std::string_view uuid, std::string& password) const {
    if (blob.size() < kNonceBytes + kTagBytes) return false;
    size_t length = blob.size() - kNonceBytes - kTagBytes;
    const auto* in = reinterpret_cast<const uint8_t*>(blob.data());
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx) return false;
    std::string plain(length, '\0');
    uint8_t tag[kTagBytes];
    std::memcpy(tag, in + kNonceBytes + length, kTagBytes);
    int n = 0;
    int tail = 0;
    // The final step compares the tag, so until it succeeds plain holds unverified bytes. A
    // changed blob, another uuid or another secret fails there.
    bool ok = EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, m_secret.data(), in) == 1 &&
              EVP_DecryptUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const uint8_t*>(uuid.data()),
                                static_cast<int>(uuid.size())) == 1 &&
              EVP_DecryptUpdate(ctx.get(), reinterpret_cast<uint8_t*>(plain.data()), &n, in + kNonceBytes,
                                static_cast<int>(length)) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag) == 1 &&
              EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<uint8_t*>(plain.data()) + n, &tail) == 1;
    if (!ok) return false;
    password = std::move(plain);
    return true;
}

bool PasswordVault::NewPassword(std::string& password) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr unsigned kLetters = sizeof kAlphabet - 1;  // 62
    // 256 % 62 is 8, so bytes from 248 up are dropped and each letter keeps exactly four byte
    // values. Without this the first eight letters would have five.
    constexpr unsigned kLimit = 256 - 256 % kLetters;    // rejection bound: no bias
    password.clear();
    // Rejected bytes may leave a round short, hence the outer loop; the size test inside discards
    // surplus bytes.
    while (password.size() < kPasswordChars) {
        uint8_t bytes[32];
        if (RAND_bytes(bytes, sizeof bytes) != 1) return false;
        for (uint8_t b : bytes) {
            if (b < kLimit && password.size() < kPasswordChars) password += kAlphabet[b % kLetters];
        }
    }
    return true;
}

bool PasswordVault::Equal(std::string_view a, std::string_view b) {
    // The lengths of passwords and keys are not secret; their contents are.
    if (a.size() != b.size()) return false;
    // Takes the same time wherever the first difference lies, which an ordinary comparison does
    // not.
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// HMAC-SHA256 of purpose under the secret: the same purpose gives the same key for as long as the
// secret file stays, and different purposes give unrelated keys.
bool PasswordVault::DeriveKey(std::string_view purpose, std::array<uint8_t, 32>& key) const {
    unsigned int length = 0;
    return HMAC(EVP_sha256(), m_secret.data(), static_cast<int>(m_secret.size()),
                reinterpret_cast<const unsigned char*>(purpose.data()), purpose.size(), key.data(), &length) !=
               nullptr &&
           length == key.size();
}
