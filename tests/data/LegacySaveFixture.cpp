/*
 * Builds legacy player records as MessagePack bytes and stores them through FileInterfaceEngine,
 * whole or spoiled in a chosen way. Damage is applied at one of two stages: to the plain bytes
 * before enciphering, or to the finished file after it. For both, Enciphered saves to a scratch
 * file and reads it back, so the cipher is not repeated here.
 */
#include "LegacySaveFixture.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "FileInterfaceEngine.h"
#include "MessagepackWriter.h"

std::vector<char> LegacySaveFixture::Payload(const _tLegacyRecord& record) {
    // The array is positional, with no field names: the writes below must keep this order and
    // number nine, as BeginArray states.
    MessagepackWriter writer;
    writer.BeginArray(9);
    writer(int32_t{0});
    writer(record.scores);
    writer(record.name);
    writer(record.password);
    writer(record.uuid);
    writer(record.pending);
    writer(record.rank);
    writer(record.rankingTime);
    writer(record.volume);
    return writer.Bytes();
}

bool LegacySaveFixture::WritePayload(const std::string& path, const std::vector<char>& payload) {
    // data() of an empty vector may be null, so an empty payload is passed as this byte with size
    // 0.
    static const char nothing = 0;
    FileInterfaceEngine store;
    return store.Save(payload.empty() ? &nothing : payload.data(), payload.size(), path.c_str());
}

bool LegacySaveFixture::Write(const std::string& path, const _tLegacyRecord& record) {
    return WritePayload(path, Payload(record));
}

namespace {

// The file the store writes for a payload, as bytes (written through a scratch file).
std::vector<uint8_t> Enciphered(const std::vector<char>& payload) {
    // A writable array, because mkstemp replaces the X's in place with the name it created.
    char scratch[] = "/tmp/treeline-legacy-XXXXXX";
    const int fd = ::mkstemp(scratch);
    if (fd < 0) return {};
    ::close(fd);
    std::vector<uint8_t> bytes;
    if (LegacySaveFixture::WritePayload(scratch, payload)) {
        std::ifstream in(scratch, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::remove(scratch);
    return bytes;
}

}  // namespace

std::vector<uint8_t> LegacySaveFixture::Damaged(Damage kind, const _tLegacyRecord& record) {
    const std::vector<char> payload = Payload(record);
    switch (kind) {
        case Damage::Truncated: {
            std::vector<uint8_t> file = Enciphered(payload);
            file.resize(file.size() - 5);
            return file;
        }
        case Damage::LengthTooLarge: {
            std::vector<uint8_t> file = Enciphered(payload);
            // Sets the low two length bytes to 0x7fff, 32767, far more than a record's cipher
            // text.
            file[0] = 0xff;
            file[1] = 0x7f;
            return file;
        }
        case Damage::WrongTypeAfterFormat: {
            MessagepackWriter writer;
            writer.BeginArray(9);
            writer(int32_t{0});
            writer(std::string("not the results"));
            return Enciphered(writer.Bytes());
        }
        case Damage::NotAnArray: {
            MessagepackWriter writer;
            writer(int32_t{0});
            return Enciphered(writer.Bytes());
        }
        case Damage::CutRecord: {
            std::vector<char> cut = payload;
            // The four elements after the uuid take 14 bytes for Legacy(0) (1 + 3 + 5 + 5), so
            // cutting 30 also removes the last 16 of the uuid's 36 characters.
            cut.resize(cut.size() - 30);
            return Enciphered(cut);
        }
        case Damage::Empty:
            return {};
    }
    return {};
}

const char* LegacySaveFixture::DamageName(Damage kind) {
    switch (kind) {
        case Damage::Truncated:
            return "truncated";
        case Damage::LengthTooLarge:
            return "length too large";
        case Damage::WrongTypeAfterFormat:
            return "wrong type after the format";
        case Damage::NotAnArray:
            return "not an array";
        case Damage::CutRecord:
            return "record cut short";
        case Damage::Empty:
            return "empty";
    }
    return "?";
}
