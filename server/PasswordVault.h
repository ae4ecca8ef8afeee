#pragma once
// Keeps account passwords enciphered with the server secret, so that a copied
// database without the secret file reveals none. The service must recover a
// password (a submit key is a digest over the password itself), so a one-way
// hash would not do: each password is sealed with AES-256-GCM under the secret,
// with a fresh random nonce, bound to its account's uuid.
//
//   PasswordVault::Load(path, vault, error)   reads the 32-byte secret file, creating it (mode 0600) when absent
//   vault.Seal(password, uuid, blob)          blob := nonce | ciphertext | tag
//   vault.Open(blob, uuid, password)          false when the blob was not sealed for uuid under this secret
//   PasswordVault::NewPassword(password)      a fresh random password of kPasswordChars letters and digits
//   PasswordVault::Equal(a, b)                comparison whose time does not depend on where the texts differ
//   vault.DeriveKey(purpose, key)             a 32-byte key of its own for purpose (HMAC-SHA256 of purpose
//                                             under the secret): the secret itself is used for nothing else
//
// Thread safety: Seal and Open may run on many threads at once.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class PasswordVault {
public:
    static constexpr size_t kPasswordChars = 20;

    static bool Load(const std::string& path, PasswordVault& vault, std::string& error);
    bool Seal(std::string_view password, std::string_view uuid, std::string& blob) const;
    bool Open(std::string_view blob, std::string_view uuid, std::string& password) const;
    static bool NewPassword(std::string& password);
    static bool Equal(std::string_view a, std::string_view b);
    bool DeriveKey(std::string_view purpose, std::array<uint8_t, 32>& key) const;

private:
    std::array<uint8_t, 32> m_secret{};
};
